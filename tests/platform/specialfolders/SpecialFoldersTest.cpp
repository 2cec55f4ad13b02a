/*
 * Checks which folder folderForCsidl gives for a number: one from user-dirs.dirs, one under an XDG
 * base folder, or a fixed system path. The cases run on the process environment, which the second
 * test changes before it asks. Numbers without a counterpart must give an empty result.
 */
#include "SpecialFolders.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = std::filesystem;
using specialfolders::folderForCsidl;

TEST(SpecialFolders, MapsEachKnownNumberOntoItsCounterpart)
{
    const auto& env = testsupport::TestEnv::current();
    const fs::path home = env.home();
    // The three variables must be set by now, since a path cannot be made from a null pointer.
    const fs::path config = std::getenv("XDG_CONFIG_HOME");
    const fs::path data = std::getenv("XDG_DATA_HOME");
    const fs::path cache = std::getenv("XDG_CACHE_HOME");
    // Number 14 gives home/Videos because the relative entry is skipped; number 5 has no entry and
    // gives home/Documents.
    testsupport::writeFileBytes(config / "user-dirs.dirs", "# written by xdg-user-dirs-update\n"
                                                           "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                                           "XDG_MUSIC_DIR=\"/srv/music\"\n"
                                                           "XDG_VIDEOS_DIR=\"relative/ignored\"\n");
    const struct
    {
        int csidl;
        fs::path folder;
    } cases[] = {
        {0, home / "Schreibtisch"},
        {16, home / "Schreibtisch"},
        {5, home / "Documents"},
        {13, "/srv/music"},
        {14, home / "Videos"},
        {39, home / "Pictures"},
        {21, home / "Templates"},
        {26, config},
        {28, data},
        {32, cache},
        {40, home},
        {2, data / "applications"},
        {11, data / "applications"},
        {7, config / "autostart"},
        {35, "/var/lib"},
        {38, "/opt"},
        {42, "/opt"},
        {43, "/opt/common"},
        {44, "/opt/common"},
        {20, "/usr/share/fonts"},
        {22, "/usr/share/applications"},
        {23, "/usr/share/applications"},
        {24, "/etc/xdg/autostart"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.csidl);
        EXPECT_EQ(folderForCsidl(c.csidl), c.folder);
    }
}

TEST(SpecialFolders, FallsBackToTheHomeFolderWhenXdgIsUnsetOrRelative)
{
    const fs::path home = testsupport::TestEnv::current().home();
    unsetenv("XDG_CONFIG_HOME");
    // A relative value counts as unset, so 28 gives .local/share under home.
    setenv("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ(folderForCsidl(26), home / ".config");
    EXPECT_EQ(folderForCsidl(28), home / ".local/share");
    EXPECT_EQ(folderForCsidl(0), home / "Desktop");
}

TEST(SpecialFolders, NumbersWithoutCounterpartHaveNoFolder)
{
    // The last number is 26 with a high bit added; the bit is not masked off, so no folder comes
    // back.
    for (int csidl : {-1, 1, 36, 37, 41, 99999, 0x8000 | 26})
        EXPECT_FALSE(folderForCsidl(csidl)) << csidl;
}
