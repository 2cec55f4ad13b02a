/*
 * Collects the login sessions from logind and adds what can be found in each user's runtime
 * folder, so that a program can later be pointed at that desktop. Attributes that cannot be read
 * become empty texts, and only a failure to list the sessions is thrown. Accounts are looked up
 * separately, by the uid a session carries.
 */
#include "LogindSessionSource.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <systemd/sd-login.h>
#include <unistd.h>

namespace {

// sd-login hands out strings allocated with malloc, so they must go back through free, not delete.
struct FreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};
using SdText = std::unique_ptr<char, FreeDeleter>;

// A text attribute of a session; empty when logind has none.
std::string sessionText(int (*get)(const char*, char**), const char* session)
{
    char* raw = nullptr;
    if (get(session, &raw) < 0)
        return {};
    const SdText text(raw);
    return text ? std::string(text.get()) : std::string();
}

bool isSocket(const std::string& path)
{
    struct stat st = {};
    return ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

bool isFile(const std::string& path)
{
    struct stat st = {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// What lies in the user's runtime folder: the session bus, the Wayland
// socket of a Wayland session, the display manager's X11 authority file.
void addRuntimeFolder(SessionInfo& session)
{
    const std::string folder = "/run/user/" + std::to_string(session.uid);
    struct stat st = {};
    // A missing folder, or one that belongs to another user, leaves the runtime fields empty.
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != session.uid)
        return;
    session.runtimeDir = folder;
    if (isSocket(folder + "/bus"))
        session.busAddress = "unix:path=" + folder + "/bus";
    if (session.type == "wayland" && isSocket(folder + "/wayland-0"))
        session.waylandDisplay = "wayland-0";
    if (!session.display.empty() && isFile(folder + "/gdm/Xauthority"))
        session.xauthority = folder + "/gdm/Xauthority";
}

} // namespace

std::vector<SessionInfo> LogindSessionSource::sessions()
{
    char** rawIds = nullptr;
    const int count = sd_get_sessions(&rawIds);
    // sd-login returns errors as negated errno values, hence the sign change.
    if (count < 0)
        throw std::system_error(-count, std::generic_category(), "logind");
    // The strings and the array holding them are separate allocations, and each gets its own
    // owner.
    std::vector<SdText> ids;
    for (int i = 0; i < count; ++i)
        ids.emplace_back(rawIds[i]);
    const SdText idArray(reinterpret_cast<char*>(rawIds));

    std::vector<SessionInfo> result;
    for (const SdText& id : ids) {
        SessionInfo session;
        session.id = id.get();
        if (sd_session_get_uid(id.get(), &session.uid) < 0)
            continue; // closed meanwhile
        // Zero means inactive and a negative value an error; both count as not active.
        session.active = sd_session_is_active(id.get()) > 0;
        session.type = sessionText(sd_session_get_type, id.get());
        session.sessionClass = sessionText(sd_session_get_class, id.get());
        session.display = sessionText(sd_session_get_display, id.get());
        // Must follow the lines above, as it reads the uid, type and display.
        addRuntimeFolder(session);
        result.push_back(std::move(session));
    }
    return result;
}

std::optional<UserAccount> LogindSessionSource::account(uid_t uid)
{
    // sysconf returns -1 when there is no fixed limit, and 4096 bytes are then the first try. Each
    // ERANGE doubles the buffer, to 8192 and so on.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 4096, '\0');
    struct passwd entry = {};
    struct passwd* found = nullptr;
    int error = 0;
    while ((error = ::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found)) == ERANGE)
        buffer.resize(buffer.size() * 2);
    // An unknown uid is no error for getpwuid_r: it returns 0 and leaves found null.
    if (error != 0 || !found)
        return std::nullopt;
    // The entry's texts point into buffer, so they are copied into strings before it goes away.
    return UserAccount{entry.pw_name, entry.pw_uid, entry.pw_gid, entry.pw_dir, entry.pw_shell};
}
