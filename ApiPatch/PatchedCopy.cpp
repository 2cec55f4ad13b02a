/*
 * Builds a patched file beside its target and swaps it in with a single rename. The constructor
 * creates the temporary file, gives it the original's mode and, where possible, owner, and writes
 * the contents; replaceAtOffset then overwrites names in it. commit comes last and only once,
 * since it gives up the descriptor those writes go through.
 */
#include "PatchedCopy.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void throwErrno(const std::string& what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

void writeAll(int fd, const unsigned char* data, std::size_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, data, size, offset);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throwErrno("cannot write the patched copy");
        }
        data += written;
        size -= static_cast<std::size_t>(written);
        offset += written;
    }
}

} // namespace

PatchedCopy::PatchedCopy(const fs::path& target, int original, std::span<const unsigned char> contents)
    : m_target(target)
{
    // rename cannot cross file systems, hence the target's own folder.
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".apipatch-XXXXXX")).string();
    m_temp.reset(::mkostemp(pattern.data(), O_CLOEXEC));
    if (!m_temp)
        throwErrno("cannot create a temporary file beside " + target.string());
    // Set once the file exists and before the steps below that can throw: this member's destructor
    // then removes the file, although PatchedCopy's own destructor does not run after a failed
    // constructor.
    m_tempName.path = pattern;

    struct stat st {};
    if (::fstat(original, &st) != 0)
        throwErrno("cannot read the file's attributes");
    // Another owner is kept where the rights allow it (always as root).
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid())
        (void)::fchown(m_temp.get(), st.st_uid, st.st_gid);
    // Follows fchown, which can clear the set-user-ID and set-group-ID bits.
    if (::fchmod(m_temp.get(), st.st_mode & 07777) != 0)
        throwErrno("cannot set the temporary file's mode");

    writeAll(m_temp.get(), contents.data(), contents.size(), 0);
}

PatchedCopy::TempName::~TempName()
{
    if (!path.empty()) {
        std::error_code ignored;
        fs::remove(path, ignored);
    }
}

void PatchedCopy::replaceAtOffset(std::uint64_t offset, const ApiRename& rename)
{
    writeAll(m_temp.get(), reinterpret_cast<const unsigned char*>(rename.newName),
             rename.oldText().size(), static_cast<off_t>(offset));
}

void PatchedCopy::commit()
{
    // Flushed before the rename, so that after a crash the target's name does not lead to contents
    // that never reached the disk.
    if (::fsync(m_temp.get()) != 0)
        throwErrno("cannot flush the patched copy");
    if (::close(m_temp.release()) != 0)
        throwErrno("cannot close the patched copy");
    if (::rename(m_tempName.path.c_str(), m_target.c_str()) != 0)
        throwErrno("cannot put the patched copy in place of " + m_target.string());
    m_tempName.path.clear();
}
