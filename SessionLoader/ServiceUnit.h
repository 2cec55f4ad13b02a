#pragma once

#include <filesystem>
#include <iosfwd>

// The SessionLoader system service: the unit file built next to the program,
// installed into and removed from the service manager's unit folder.
class ServiceUnit
{
public:
    static constexpr const char* kFileName = "SessionLoader.service";
    static constexpr const char* kSystemUnitFolder = "/etc/systemd/system";

    ServiceUnit(std::filesystem::path builtUnit, std::filesystem::path unitFolder);

    // Copies the built unit into the unit folder, replacing an older one (or
    // a link of that name). Refused when users other than root and this one
    // may change the unit folder.
    bool install(std::ostream& log) const;
    // Removes an installed unit; true also when none was installed.
    bool remove(std::ostream& log) const;

    std::filesystem::path installedPath() const { return m_unitFolder / kFileName; }

private:
    std::filesystem::path m_builtUnit;
    std::filesystem::path m_unitFolder;
};
