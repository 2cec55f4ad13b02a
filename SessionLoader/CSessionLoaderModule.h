#pragma once

#include "ServiceUnit.h"
#include "SessionLauncher.h"

#include <string>
#include <vector>

// The SessionLoader program. A registration switch ("-" or "/", any case:
// Service, RegServer, UnregServer, RegServerPerUser, UnregServerPerUser)
// registers or unregisters the service and ends with its result; without
// arguments it starts TessarinUI in the active session and ends. Any other
// argument (a mistyped switch such as --Service, say) is refused with a usage
// line, and nothing is registered or started.
class CSessionLoaderModule
{
public:
    // Exit code of a failed registration.
    static constexpr int kRegistrationFailed = 7;
    // Exit code of a command line with an unknown argument (EX_USAGE).
    static constexpr int kUsage = 64;

    CSessionLoaderModule(SessionLauncher& launcher, const ServiceUnit& unit, std::filesystem::path ownFolder,
                         std::ostream& log);

    // arguments: the command line without the program's name.
    int WinMain(const std::vector<std::string>& arguments);

    // With service, installs the system service; without, leaves none
    // installed, as registering as a local server removes the service.
    int RegisterAppId(bool service);

private:
    SessionLauncher& m_launcher;
    const ServiceUnit& m_unit;
    std::filesystem::path m_ownFolder;
    std::ostream& m_log;
};
