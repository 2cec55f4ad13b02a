/*
 * Steers the preloaded shim through environment variables: the constructors and the refuse calls
 * set them, the destructors unset them, and programs started in between inherit them. The
 * variables belong to the process, so objects of one class share a single setting. Each inEffect()
 * tries the refused calls on probe files and compares errno with the shim's answers.
 */
#include "support/RefusingFolder.h"

#include "UniqueFd.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace testsupport {

namespace {
// Read by the shim at each call.
constexpr const char* Variable = "KV_TEST_REFUSING_FOLDER";
// A switch, not a path: a non-empty value turns the refusal on beneath the chosen folder.
constexpr const char* NewFilesVariable = "KV_TEST_REFUSING_NEW_FILES";
constexpr const char* LocksVariable = "KV_TEST_REFUSING_LOCKS";
constexpr const char* FlushesVariable = "KV_TEST_REFUSING_FLUSHES";
} // namespace

RefusingFolder::RefusingFolder(const std::filesystem::path& folder) : m_folder(folder)
{
    ::setenv(Variable, folder.c_str(), 1);
}

RefusingFolder::~RefusingFolder()
{
    ::unsetenv(Variable);
    ::unsetenv(NewFilesVariable);
    ::unsetenv(LocksVariable);
}

void RefusingFolder::refuseNewFiles()
{
    ::setenv(NewFilesVariable, "1", 1);
}

void RefusingFolder::refuseLocks()
{
    ::setenv(LocksVariable, "1", 1);
}

bool RefusingFolder::inEffect() const
{
    const kvplatform::UniqueFd dir(::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid())
        return false;
    const char* probe = ".refusing-probe";
    const char* other = ".refusing-probe-2";
    // Needs new files still allowed: after refuseNewFiles() this O_EXCL creation fails under the
    // shim and the answer is false.
    const kvplatform::UniqueFd made(::openat(dir.get(), probe, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!made.valid())
        return false;
    const bool renameRefused = ::renameat2(dir.get(), probe, dir.get(), other, RENAME_NOREPLACE) != 0
                               && errno == EINVAL;
    // If the rename went through, probe is now called other and this fails with ENOENT, not EPERM.
    // Both names are unlinked afterwards, whichever exists.
    const bool linkRefused = ::linkat(dir.get(), probe, dir.get(), other, 0) != 0 && errno == EPERM;
    ::unlinkat(dir.get(), other, 0);
    ::unlinkat(dir.get(), probe, 0);
    return renameRefused && linkRefused;
}

RefusingFlushes::RefusingFlushes(const std::filesystem::path& folder) : m_folder(folder)
{
    ::setenv(FlushesVariable, folder.c_str(), 1);
}

RefusingFlushes::~RefusingFlushes()
{
    ::unsetenv(FlushesVariable);
}

bool RefusingFlushes::inEffect() const
{
    const std::filesystem::path probe = m_folder / ".flush-probe";
    // A regular file, since the shim lets flushes of folders through.
    const kvplatform::UniqueFd file(::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    const bool refused = file.valid() && ::fsync(file.get()) != 0 && errno == EIO;
    ::unlink(probe.c_str());
    return refused;
}

} // namespace testsupport
