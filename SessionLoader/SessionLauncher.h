#pragma once

#include "ProcessStarter.h"
#include "SessionSource.h"

#include <filesystem>
#include <iosfwd>

// Outcome of a launch; the value is the program's exit code.
enum class LaunchResult : int
{
    Started = 0,
    NotRoot = 1,
    ProgramMissing = 2, // TessarinUI missing or not executable
    NoActiveSession = 3, // no active graphical session of a user
    NoDisplay = 4, // the session has no display to show TessarinUI on
    UnknownUser = 5, // the session's user is not in the password database
    StartFailed = 6,
};

// Starts TessarinUI from a folder in the first active graphical session of a
// user, as that session's user, with the session's environment. Prints
// "get activ session=<id>\r\n" to out when it found the session; every
// fault gets one line on log.
class SessionLauncher
{
public:
    static constexpr const char* kProgramName = "TessarinUI";

    SessionLauncher(SessionSource& sessions, ProcessStarter& starter, std::ostream& out, std::ostream& log);

    LaunchResult launchGuiInActiveSession(const std::filesystem::path& ownFolder);

private:
    // The first active session of a user with a graphical desktop, or none.
    std::optional<SessionInfo> findActiveSession();
    StartRequest makeRequest(const SessionInfo& session, const UserAccount& user,
                             const std::filesystem::path& program) const;

    SessionSource& m_sessions;
    ProcessStarter& m_starter;
    std::ostream& m_out;
    std::ostream& m_log;
};
