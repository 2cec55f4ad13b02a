/*
 * Starts the user interface program on the desktop of whoever is using the machine. The checks run
 * from cheap to specific: root rights and the program file first, then the session, its display
 * and its user, and each failure ends the launch with its own result. Only then is a request
 * built, with an environment made from the session and account, and handed to the process starter.
 */
#include "SessionLauncher.h"

#include <cstdlib>
#include <ostream>
#include <stdexcept>
#include <sys/stat.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

// The user's program gets this fixed search path, not the one this process runs with.
constexpr const char* kUserPath = "/usr/local/bin:/usr/bin:/bin";

bool isGraphical(const SessionInfo& session)
{
    return session.type == "x11" || session.type == "wayland" || session.type == "mir";
}

bool isExecutableFile(const fs::path& path)
{
    // Any one of the three execute bits is enough, so 0744 passes and 0644 does not. stat follows
    // links, so a link to such a file passes too.
    struct stat st = {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0;
}

} // namespace

SessionLauncher::SessionLauncher(SessionSource& sessions, ProcessStarter& starter, std::ostream& out, std::ostream& log)
    : m_sessions(sessions), m_starter(starter), m_out(out), m_log(log)
{
}

LaunchResult SessionLauncher::launchGuiInActiveSession(const fs::path& ownFolder)
{
    if (!m_starter.runsAsRoot()) {
        m_log << "SessionLoader: must run as root to start " << kProgramName << " as the session's user\n";
        return LaunchResult::NotRoot;
    }
    const fs::path program = ownFolder / kProgramName;
    if (!isExecutableFile(program)) {
        m_log << "SessionLoader: " << program.string() << " is missing or not executable\n";
        return LaunchResult::ProgramMissing;
    }

    const std::optional<SessionInfo> session = findActiveSession();
    // No message here, because findActiveSession has already logged why there is none.
    if (!session)
        return LaunchResult::NoActiveSession;
    // Printed before the display and user checks, so this line can appear even though the launch
    // then fails.
    m_out << "get activ session=" << session->id << "\r\n" << std::flush;

    // One of the two is enough, X11 or Wayland.
    if (session->display.empty() && session->waylandDisplay.empty()) {
        m_log << "SessionLoader: session " << session->id << " has no display\n";
        return LaunchResult::NoDisplay;
    }
    const std::optional<UserAccount> user = m_sessions.account(session->uid);
    if (!user) {
        m_log << "SessionLoader: the user " << session->uid << " of session " << session->id << " is unknown\n";
        return LaunchResult::UnknownUser;
    }

    const StartResult started = m_starter.start(makeRequest(*session, *user, program));
    if (started.pid < 0) {
        m_log << "SessionLoader: cannot start " << program.string() << " as " << user->name << ": " << started.error
              << '\n';
        return LaunchResult::StartFailed;
    }
    return LaunchResult::Started;
}

std::optional<SessionInfo> SessionLauncher::findActiveSession()
{
    try {
        // The returned list lives until the loop ends, so the chosen element can be moved out of
        // it.
        for (SessionInfo& session : m_sessions.sessions()) {
            // The class test passes over a login screen, which may be active and graphical as well
            // but has the class "greeter".
            if (session.active && session.sessionClass == "user" && isGraphical(session))
                return std::move(session);
        }
        m_log << "SessionLoader: no active graphical session\n";
    } catch (const std::exception& e) {
        m_log << "SessionLoader: cannot list the sessions: " << e.what() << '\n';
    }
    return std::nullopt;
}

StartRequest SessionLauncher::makeRequest(const SessionInfo& session, const UserAccount& user,
                                          const fs::path& program) const
{
    StartRequest request;
    request.user = user;
    request.program = program.string();
    // The program starts in the folder it lies in, not in the user's home.
    request.folder = program.parent_path().string();

    // Empty values are left out: a session without a Wayland socket gets no WAYLAND_DISPLAY at
    // all, instead of one set to nothing.
    auto set = [&](const char* name, const std::string& value) {
        if (!value.empty())
            request.environment.push_back(std::string(name) + "=" + value);
    };
    set("HOME", user.home);
    set("USER", user.name);
    set("LOGNAME", user.name);
    set("SHELL", user.shell);
    set("PATH", kUserPath);
    set("XDG_RUNTIME_DIR", session.runtimeDir);
    set("XDG_SESSION_ID", session.id);
    set("XDG_SESSION_TYPE", session.type);
    set("DISPLAY", session.display);
    set("WAYLAND_DISPLAY", session.waylandDisplay);
    set("XAUTHORITY", session.xauthority);
    set("DBUS_SESSION_BUS_ADDRESS", session.busAddress);
    // The system's language, as the service manager hands it to services.
    if (const char* lang = std::getenv("LANG"))
        set("LANG", lang);
    return request;
}
