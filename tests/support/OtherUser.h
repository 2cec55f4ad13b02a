#pragma once

// A second, unprivileged user for tests of what another local user can do to
// a program's files: the test runs as root and acts as user and group 65534
// (nobody) in a forked child process (see ForkedChild for when forking is
// safe). Tests that need it skip when the process cannot switch users.

#include "support/ForkedChild.h"

#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>

namespace testsupport {

class OtherUser
{
public:
    static constexpr uid_t Id = 65534;

    // True when this process may act as the other user (it runs as root).
    static bool available();

    // Runs `body` in a child process as the other user, without supplementary
    // groups. Returns the body's result, 126 when the user could not be
    // switched, or 128 + signal. What the body appends to its argument comes
    // back in `report`.
    static int run(const std::function<int(std::string& report)>& body, std::string* report = nullptr);

    // True when `body`, run as the other user, returned true.
    static bool does(const std::function<bool()>& body);
};

// A child process that runs `setup` as the other user and then stays alive
// (holding what setup opened or locked) until the object is destroyed.
class OtherUserProcess
{
public:
    explicit OtherUserProcess(const std::function<bool()>& setup);

    // True once setup has returned true in the child.
    bool ready() const { return m_ready; }

private:
    ForkedChild m_child;
    bool m_ready = false;
};

// A new folder under the test's tree that every user may create entries in
// and that only an entry's owner may rename or delete (mode 1777, as /tmp).
// The folders above it are opened for traversal by other users.
std::filesystem::path makeSharedTempDir(const std::string& stem = "shared");

// What the other user plants, called in its process: a folder that every user
// may write to (mode 0777), and a symbolic link. False when it failed.
bool plantFolder(const std::filesystem::path& path);
bool plantLink(const std::filesystem::path& target, const std::filesystem::path& link);

// A folder of the test's own that planted links point at: it holds one file,
// "file", with the text "untouched", and must still hold only that after the
// test.
class VictimFolder
{
public:
    VictimFolder();
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path file() const { return m_path / "file"; }
    bool untouched() const;

private:
    std::filesystem::path m_path;
};

} // namespace testsupport
