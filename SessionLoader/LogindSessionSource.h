#pragma once

#include "SessionSource.h"

// Sessions from logind (libsystemd's sd-login), users from the password
// database. The runtime folder, session bus, Wayland socket and X11
// authority file are taken where they exist for the session's user.
class LogindSessionSource : public SessionSource
{
public:
    std::vector<SessionInfo> sessions() override;
    std::optional<UserAccount> account(uid_t uid) override;
};
