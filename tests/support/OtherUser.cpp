/*
 * Forks children that give up root before they run the test's code, and prepares the folders and
 * links such tests need. Results come back as an exit code and as text the child says; a
 * long-lived child says "ready" once its setup succeeded, and the parent waits for that word.
 */
#include "support/OtherUser.h"

#include "support/TestEnv.h"

#include <chrono>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testsupport {

namespace {

// In the child: drops every privilege; false when a step failed.
bool becomeOtherUser()
{
    // The user goes last: once it is no longer root, the process may not change its groups.
    return ::setgroups(0, nullptr) == 0 && ::setgid(OtherUser::Id) == 0 && ::setuid(OtherUser::Id) == 0
           && ::geteuid() == OtherUser::Id && ::getegid() == OtherUser::Id;
}

} // namespace

bool OtherUser::available()
{
    return ::geteuid() == 0;
}

int OtherUser::run(const std::function<int(std::string& report)>& body, std::string* report)
{
    ForkedChild child([&] {
        if (!becomeOtherUser())
            return 126;
        std::string text;
        const int code = body(text);
        ForkedChild::say(text);
        return code;
    });
    const int code = child.wait(std::chrono::seconds(60));
    if (report)
        *report = child.output();
    return code;
}

bool OtherUser::does(const std::function<bool()>& body)
{
    // A child that could not switch users ends with 126, so that counts as false too, like a body
    // that returned false.
    return run([&](std::string&) { return body() ? 0 : 1; }) == 0;
}

OtherUserProcess::OtherUserProcess(const std::function<bool()>& setup)
    : m_child([&]() -> int {
          // On failure the child ends without saying "ready", so m_ready stays false.
          if (!becomeOtherUser() || !setup())
              return 1;
          ForkedChild::say("ready");
          for (;;)
              ::pause();
      })
{
    m_ready = m_child.waitFor("ready", std::chrono::seconds(20));
}

fs::path makeSharedTempDir(const std::string& stem)
{
    const fs::path root = TestEnv::current().root();
    fs::permissions(root, fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
    fs::permissions(TestEnv::current().tmp(), fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
    const fs::path dir = makeTempDir(stem);
    // Set explicitly, so that neither the umask nor the mode makeTempDir chose matters.
    fs::permissions(dir, fs::perms::all | fs::perms::sticky_bit, fs::perm_options::replace);
    return dir;
}

bool plantFolder(const fs::path& path)
{
    // mkdir's mode is cut by the umask (0777 under 022 becomes 0755), hence the chmod.
    return ::mkdir(path.c_str(), 0777) == 0 && ::chmod(path.c_str(), 0777) == 0;
}

bool plantLink(const fs::path& target, const fs::path& link)
{
    return ::symlink(target.c_str(), link.c_str()) == 0;
}

VictimFolder::VictimFolder() : m_path(makeTempDir("victim"))
{
    writeFileBytes(file(), "untouched");
}

bool VictimFolder::untouched() const
{
    // The count finds entries added beside the file; the text finds a file written through a link.
    return std::distance(fs::directory_iterator(m_path), fs::directory_iterator()) == 1
           && readFileBytes(file()) == "untouched";
}

} // namespace testsupport
