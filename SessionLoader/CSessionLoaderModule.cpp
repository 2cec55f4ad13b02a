/*
 * Turns the command line into either a registration or a launch and returns the outcome as an exit
 * code. All arguments are checked before anything is done, so one unknown argument stops the run
 * even after a valid switch. Registration goes to the service unit, and a run without arguments
 * goes to the launcher.
 */
#include "CSessionLoaderModule.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace {

// Registering as a service installs it; registering or unregistering as a
// local server removes an installed service.
enum class Switch
{
    Service,
    LocalServer
};

std::optional<Switch> registrationSwitch(const std::string& argument)
{
    // The length test also protects the look at the first character when the argument is empty.
    if (argument.size() < 2 || (argument[0] != '-' && argument[0] != '/'))
        return std::nullopt;
    std::string name = argument.substr(1);
    // The lambda takes unsigned char because tolower is undefined for negative char values.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name == "service")
        return Switch::Service;
    if (name == "regserver" || name == "regserverperuser" || name == "unregserver" || name == "unregserverperuser")
        return Switch::LocalServer;
    return std::nullopt;
}

} // namespace

CSessionLoaderModule::CSessionLoaderModule(SessionLauncher& launcher, const ServiceUnit& unit,
                                           std::filesystem::path ownFolder, std::ostream& log)
    : m_launcher(launcher), m_unit(unit), m_ownFolder(std::move(ownFolder)), m_log(log)
{
}

int CSessionLoaderModule::WinMain(const std::vector<std::string>& arguments)
{
    std::optional<Switch> chosen;
    for (const std::string& argument : arguments) {
        const std::optional<Switch> known = registrationSwitch(argument);
        if (!known) {
            m_log << "SessionLoader: unknown argument \"" << argument << "\"\n"
                  << "usage: SessionLoader [-Service | -RegServer | -UnregServer | -RegServerPerUser | "
                     "-UnregServerPerUser]\n";
            return kUsage;
        }
        // The first switch decides: "-Service -RegServer" installs the service, and the second is
        // only checked for being known.
        if (!chosen)
            chosen = known;
    }
    if (chosen)
        return RegisterAppId(*chosen == Switch::Service);
    return static_cast<int>(m_launcher.launchGuiInActiveSession(m_ownFolder));
}

int CSessionLoaderModule::RegisterAppId(bool service)
{
    const bool done = service ? m_unit.install(m_log) : m_unit.remove(m_log);
    return done ? 0 : kRegistrationFailed;
}
