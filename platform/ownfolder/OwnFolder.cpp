/*
 * Walks down from a base folder one part at a time, making what is missing and checking who owns
 * it. Each step works relative to the descriptor of the folder above, so renaming a path meanwhile
 * does not divert the walk. open() does the walk, forProduct() repeats it under a second name when
 * the first answer is Foreign, and productPath() judges the product folder by a single lstat().
 */
#include "OwnFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvplatform {

OwnFolder OwnFolder::open(const std::string& base, const std::vector<std::string>& parts)
{
    OwnFolder folder;
    folder.m_path = base;
    // m_path grows with the walk, so the message names the part that failed.
    auto fail = [&folder](Status status, int code) {
        folder.m_fd.reset();
        folder.m_status = status;
        folder.m_errorCode = code;
        folder.m_error = folder.m_path + ": "
                         + (code == EPERM   ? "belongs to another user or others may write to it"
                            : code == ELOOP ? "is a link"
                                            : std::strerror(code));
        return std::move(folder);
    };

    // The base itself is trusted, link or not.
    UniqueFd dir(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir)
        return fail(Status::Failed, errno);
    for (const std::string& part : parts) {
        folder.m_path += "/" + part;
        // A slash or ".." in a part would step past folders that were never checked.
        if (part.empty() || part == "." || part == ".." || part.find('/') != std::string::npos)
            return fail(Status::Failed, EINVAL);
        // An existing entry is no error here; the checks below judge it.
        if (::mkdirat(dir.get(), part.c_str(), 0700) != 0 && errno != EEXIST)
            return fail(Status::Failed, errno);
        struct stat entry = {};
        if (::fstatat(dir.get(), part.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
            return fail(Status::Failed, errno);
        if (S_ISLNK(entry.st_mode))
            return fail(Status::Foreign, ELOOP);
        if (entry.st_uid != ::geteuid())
            return fail(Status::Foreign, EPERM);
        // Comes after the owner check, so the user's own plain file gives Failed, while another
        // user's gives Foreign and lets forProduct() try its second name.
        if (!S_ISDIR(entry.st_mode))
            return fail(Status::Failed, ENOTDIR);
        // O_NOFOLLOW: a link swapped in since the check is refused too.
        UniqueFd next(::openat(dir.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next)
            return fail(errno == ELOOP ? Status::Foreign : Status::Failed, errno);
        // Looks at the folder actually opened, as the name may lead elsewhere since fstatat().
        struct stat opened = {};
        if (::fstat(next.get(), &opened) != 0)
            return fail(Status::Failed, errno);
        if (opened.st_uid != ::geteuid())
            return fail(Status::Foreign, EPERM);
        if ((opened.st_mode & (S_IWGRP | S_IWOTH)) != 0)
            return fail(Status::Foreign, EPERM);
        dir = std::move(next);
    }
    folder.m_fd = std::move(dir);
    folder.m_status = Status::Ready;
    return folder;
}

OwnFolder OwnFolder::forProduct(const std::string& base, const std::string& product,
                                const std::vector<std::string>& below)
{
    std::vector<std::string> parts{product};
    parts.insert(parts.end(), below.begin(), below.end());
    OwnFolder shared = open(base, parts);
    if (shared.m_status != Status::Foreign)
        return shared;
    // For user id 1000, "name" becomes "name-1000"; the parts below stay the same.
    parts.front() = product + "-" + std::to_string(::geteuid());
    OwnFolder own = open(base, parts);
    if (!own.ready())
        own.m_error = shared.m_error + "; " + own.m_error;
    return own;
}

std::string OwnFolder::productPath(const std::string& base, const std::string& product,
                                   const std::vector<std::string>& below)
{
    std::string path = base + "/" + product;
    struct stat entry = {};
    // A missing entry keeps the plain name, since open() would make it there.
    if (::lstat(path.c_str(), &entry) == 0
        && (S_ISLNK(entry.st_mode) || entry.st_uid != ::geteuid() || (entry.st_mode & (S_IWGRP | S_IWOTH)) != 0))
        path += "-" + std::to_string(::geteuid());
    for (const std::string& part : below)
        path += "/" + part;
    return path;
}

} // namespace kvplatform
