/*
 * Installs the built unit file into the service manager's folder and removes it again. Both
 * operations first open and check the folder, then work relative to that descriptor, so they act
 * on the very folder that was checked even if its path is changed meanwhile. File system failures
 * travel as exceptions inside and end as one log line and a false result.
 */
#include "ServiceUnit.h"

#include "ReplacingFile.h"

#include <cerrno>
#include <fcntl.h>
#include <ostream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The unit folder, open, when only root or this user can change it: a unit
// there is run by the service manager as root.
kvplatform::UniqueFd openUnitFolder(const fs::path& folder)
{
    kvplatform::UniqueFd fd = kvplatform::openFolder(folder);
    struct stat st = {};
    if (::fstat(fd.get(), &st) != 0)
        throw fs::filesystem_error("cannot read", folder, std::error_code(errno, std::generic_category()));
    // Mode 0755 passes for root or the effective user as owner; 0775 is refused for its group
    // write bit.
    if ((st.st_uid != 0 && st.st_uid != ::geteuid()) || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        throw fs::filesystem_error("other users may change the unit folder", folder,
                                   std::make_error_code(std::errc::operation_not_permitted));
    return fd;
}

} // namespace

ServiceUnit::ServiceUnit(fs::path builtUnit, fs::path unitFolder)
    : m_builtUnit(std::move(builtUnit)), m_unitFolder(std::move(unitFolder))
{
}

bool ServiceUnit::install(std::ostream& log) const
{
    try {
        // O_NONBLOCK keeps the open from hanging on a FIFO, which the test for a regular file then
        // rejects.
        const kvplatform::UniqueFd built(::open(m_builtUnit.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
        struct stat st = {};
        // When the open fails, the later tests are skipped and errno still tells why; for the
        // other cases EINVAL is reported.
        if (!built || ::fstat(built.get(), &st) != 0 || !S_ISREG(st.st_mode))
            throw fs::filesystem_error("cannot read", m_builtUnit,
                                       std::error_code(built ? EINVAL : errno, std::generic_category()));
        const kvplatform::UniqueFd folder = openUnitFolder(m_unitFolder);
        // A fresh file renamed into place: a link planted under the unit's
        // name is replaced, never written through.
        kvplatform::ReplacingFile unit(folder.get(), m_unitFolder, kFileName, 0644);
        // A copy that throws skips the commit below.
        unit.copyFrom(built.get());
        unit.commit();
    } catch (const fs::filesystem_error& e) {
        log << "SessionLoader: cannot install " << m_builtUnit.string() << " as " << installedPath().string() << ": "
            << e.what() << '\n';
        return false;
    }
    return true;
}

bool ServiceUnit::remove(std::ostream& log) const
{
    try {
        const kvplatform::UniqueFd folder = openUnitFolder(m_unitFolder);
        // A unit that is already gone counts as removed. unlinkat deletes a symbolic link itself
        // and leaves its target alone.
        if (::unlinkat(folder.get(), kFileName, 0) != 0 && errno != ENOENT)
            throw fs::filesystem_error("cannot remove", installedPath(),
                                       std::error_code(errno, std::generic_category()));
    } catch (const fs::filesystem_error& e) {
        log << "SessionLoader: cannot remove " << installedPath().string() << ": " << e.what() << '\n';
        return false;
    }
    return true;
}
