#include "ConversionFile.h"

#include "FolderNames.h"
#include "FreeName.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view Prefix = ".convert-";
constexpr std::size_t UniqueLetters = 6;
// Prefix, the letters and the "-" before the wanted name.
constexpr std::size_t MarkBytes = Prefix.size() + UniqueLetters + 1;
constexpr int Attempts = 100;

bool isNameLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string uniqueLetters()
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char random[UniqueLetters] = {};
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
        for (std::size_t i = 0; i < sizeof random; ++i)
            random[i] = static_cast<unsigned char>(::getpid() * 31 + ::time(nullptr) + static_cast<long>(i) * 7);
    std::string text;
    for (unsigned char r : random)
        text.push_back(Letters[r % (sizeof Letters - 1)]);
    return text;
}

// Whether the name in folder still leads to the open file fd.
bool namesFile(int folder, const std::string& name, int fd)
{
    struct stat named = {};
    struct stat open = {};
    return ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0
           && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

} // namespace

ConversionFile ConversionFile::make(int folderFd, const std::string& folderPath, const std::string& wantedName)
{
    ConversionFile file;
    const std::string wanted = kvplatform::numberedName(wantedName, 0, kvplatform::NameMaxBytes - MarkBytes);
    file.m_error = EEXIST;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const std::string name = std::string(Prefix) + uniqueLetters() + "-" + wanted;
        kvplatform::UniqueFd fd(
            ::openat(folderFd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd.valid()) {
            file.m_error = errno;
            if (errno == EEXIST)
                continue;
            return file;
        }
        // Another process's sweep may have taken the name before the lock.
        if (::flock(fd.get(), LOCK_EX) != 0 || !namesFile(folderFd, name, fd.get()))
            continue;
        file.m_fd = std::move(fd);
        file.m_path = folderPath + "/" + name;
        file.m_error = 0;
        return file;
    }
    return file;
}

bool isConversionFileName(std::string_view name)
{
    return name.size() > MarkBytes && name.substr(0, Prefix.size()) == Prefix
           && std::all_of(name.begin() + Prefix.size(), name.begin() + Prefix.size() + UniqueLetters, isNameLetter)
           && name[MarkBytes - 1] == '-';
}

std::vector<std::string> removeConversionLeftovers(int folderFd)
{
    std::vector<std::string> removed;
    for (const std::string& name : kvplatform::namesIn(folderFd)) {
        if (!isConversionFileName(name))
            continue;
        const kvplatform::UniqueFd file(
            ::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st = {};
        if (file.valid() && ::fstat(file.get(), &st) == 0 && S_ISREG(st.st_mode)
            && ::flock(file.get(), LOCK_EX | LOCK_NB) == 0 && namesFile(folderFd, name, file.get())
            && ::unlinkat(folderFd, name.c_str(), 0) == 0)
            removed.push_back(name);
    }
    return removed;
}
