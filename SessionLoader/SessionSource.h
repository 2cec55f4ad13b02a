#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// One login session as logind describes it, with what a program started in
// it needs to reach the user's desktop. Empty texts are unknown or absent.
struct SessionInfo
{
    std::string id;
    uid_t uid = 0;
    bool active = false;
    std::string type; // "x11", "wayland", "mir", "tty", ...
    std::string sessionClass; // "user", "greeter", "lock-screen", ...
    std::string display; // X11 display, ":0"
    std::string waylandDisplay; // Wayland socket name in the runtime folder
    std::string xauthority; // X11 authority file, when not the default one
    std::string runtimeDir; // the user's runtime folder
    std::string busAddress; // the user's session bus
};

// A user account from the password database.
struct UserAccount
{
    std::string name;
    uid_t uid = 0;
    gid_t gid = 0;
    std::string home;
    std::string shell;
};

// Where the launcher learns about sessions and users.
class SessionSource
{
public:
    virtual ~SessionSource() = default;

    // Every session, in the order the session manager lists them. Throws
    // std::runtime_error when the session manager cannot be asked.
    virtual std::vector<SessionInfo> sessions() = 0;

    virtual std::optional<UserAccount> account(uid_t uid) = 0;
};
