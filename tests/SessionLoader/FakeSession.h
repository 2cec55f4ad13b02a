/*
 * Replaces the two interfaces the launcher depends on, so its decisions can be tested without
 * logind, root rights or real processes. A test fills the public fields before the launch and
 * reads the recorded requests afterwards.
 */
#pragma once

#include "ProcessStarter.h"
#include "SessionSource.h"

#include <map>
#include <stdexcept>

// Sessions and users as a test sets them.
class FakeSessionSource : public SessionSource
{
public:
    std::vector<SessionInfo> list;
    std::map<uid_t, UserAccount> users;
    // Makes sessions() throw, which stands for a failed query as opposed to an empty list.
    bool unreachable = false;

    std::vector<SessionInfo> sessions() override
    {
        if (unreachable)
            throw std::runtime_error("logind is not running");
        return list;
    }
    std::optional<UserAccount> account(uid_t uid) override
    {
        const auto found = users.find(uid);
        return found == users.end() ? std::nullopt : std::optional<UserAccount>(found->second);
    }
};

// Records what it is asked to start; starts nothing.
class FakeStarter : public ProcessStarter
{
public:
    bool root = true;
    std::string failure; // when set, every start fails with it
    std::vector<StartRequest> requests;

    bool runsAsRoot() const override { return root; }
    StartResult start(const StartRequest& request) override
    {
        // Recorded before the failure is considered, so a failed start also counts as a request.
        requests.push_back(request);
        if (!failure.empty())
            return {-1, failure};
        return {4242, {}};
    }
};

// The defaults describe a session the launcher accepts; a test changes one field at a time to have
// it passed over or refused.
inline SessionInfo graphicalSession(std::string id, uid_t uid, bool active = true)
{
    SessionInfo session;
    session.id = std::move(id);
    session.uid = uid;
    session.active = active;
    session.type = "x11";
    session.sessionClass = "user";
    session.display = ":0";
    session.runtimeDir = "/run/user/" + std::to_string(uid);
    return session;
}
