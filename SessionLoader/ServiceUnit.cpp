#include "ServiceUnit.h"

#include <ostream>
#include <system_error>

namespace fs = std::filesystem;

ServiceUnit::ServiceUnit(fs::path builtUnit, fs::path unitFolder)
    : m_builtUnit(std::move(builtUnit)), m_unitFolder(std::move(unitFolder))
{
}

bool ServiceUnit::install(std::ostream& log) const
{
    std::error_code error;
    fs::copy_file(m_builtUnit, installedPath(), fs::copy_options::overwrite_existing, error);
    if (!error)
        fs::permissions(installedPath(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                             fs::perms::others_read, fs::perm_options::replace, error);
    if (error) {
        log << "SessionLoader: cannot install " << m_builtUnit.string() << " as " << installedPath().string()
            << ": " << error.message() << '\n';
        return false;
    }
    return true;
}

bool ServiceUnit::remove(std::ostream& log) const
{
    std::error_code error;
    fs::remove(installedPath(), error);
    if (error) {
        log << "SessionLoader: cannot remove " << installedPath().string() << ": " << error.message() << '\n';
        return false;
    }
    return true;
}
