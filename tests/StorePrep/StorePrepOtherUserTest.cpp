// Another local user plants links and folders where StorePrep, running as
// root, writes its files: nothing may be written through them.
#include "CopyXml.h"
#include "RedirectIni.h"
#include "RegTemplate.h"
#include "support/OtherUser.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <unistd.h>

namespace fs = std::filesystem;
using testsupport::OtherUser;
using testsupport::readFileBytes;
using testsupport::writeFileBytes;

namespace {

using testsupport::plantFolder;
using testsupport::plantLink;

// The test's own fallback folder name, taken before any child switches user.
const std::string g_ownProduct = "Tessarin-" + std::to_string(::geteuid());

// One way of occupying the names that impl.reg needs. The plant function runs as the other user
// and returns false when it could not set the scene, which fails the test instead of letting it
// pass untried.
struct PlantCase
{
    const char* name;
    std::function<bool(const fs::path& shared, const fs::path& victim)> plant;
    bool written; // whether impl.reg can be written at all

    // The test framework finds this function by argument lookup and prints the case name in its
    // messages instead of the raw bytes of the struct.
    friend void PrintTo(const PlantCase& c, std::ostream* os) { *os << c.name; }
};

// The first three cases block only the Tessarin folder, so the user's own folder name is still
// free. The last one takes both names, which leaves no place to write.
const PlantCase plantCases[] = {
    {"ProductFolderIsALink",
     [](const fs::path& shared, const fs::path& victim) { return plantLink(victim, shared / "Tessarin"); }, true},
    {"InstallProcIsALink",
     [](const fs::path& shared, const fs::path& victim) {
         // The outer folder is a real one owned by the other user, so the link is met one level
         // further down than in the first case.
         return plantFolder(shared / "Tessarin") && plantLink(victim, shared / "Tessarin" / "InstallProc");
     },
     true},
    {"FilesAreLinks",
     [](const fs::path& shared, const fs::path& victim) {
         // Both the final name and the partial name are links, so writing to either of them
         // directly would change the victim's file.
         const fs::path folder = shared / "Tessarin" / "InstallProc";
         return plantFolder(shared / "Tessarin") && plantFolder(folder)
                && plantLink(victim / "file", folder / "impl.reg.partial")
                && plantLink(victim / "file", folder / "impl.reg");
     },
     true},
    {"BothNamesTaken",
     [](const fs::path& shared, const fs::path& victim) {
         return plantLink(victim, shared / "Tessarin") && plantLink(victim, shared / g_ownProduct);
     },
     false},
};

class ImplRegInSharedTemp : public testing::TestWithParam<PlantCase>
{
};

TEST_P(ImplRegInSharedTemp, IsNeverWrittenThroughWhatAnotherUserPlanted)
{
    if (!OtherUser::available())
        GTEST_SKIP() << "needs root to act as a second user";
    const PlantCase& c = GetParam();
    const fs::path shared = testsupport::makeSharedTempDir();
    const testsupport::VictimFolder victim;
    ASSERT_TRUE(OtherUser::does([&] { return c.plant(shared, victim.path()); }));

    // The template is created before TMPDIR changes, so it stays out of the shared folder.
    const fs::path regTemplate = testsupport::makeTempDir("template") / "regtemp.reg";
    writeFileBytes(regTemplate, "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\X]\n\"Path\"=\"C:\\P\"\n");
    CRedirectIni::load("", {});
    setenv("TMPDIR", shared.c_str(), 1);

    if (c.written) {
        // Since the Tessarin folder belongs to someone else, the file is expected below the name
        // that carries the user's own id.
        const fs::path own = shared / g_ownProduct / "InstallProc" / "impl.reg";
        EXPECT_EQ(writeExpandedRegFile(regTemplate.string()), own.string());
        // Line ends become CR LF and the backslash in C:\P is doubled, so the file is complete as
        // well as in the right place.
        EXPECT_EQ(readFileBytes(own), "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\X]\r\n\"Path\"=\"C:\\\\P\"\r\n");
    } else {
        EXPECT_THROW(writeExpandedRegFile(regTemplate.string()), fs::filesystem_error);
    }
    // This holds for both outcomes: refusing to write must leave the victim's folder as unchanged
    // as writing elsewhere does.
    EXPECT_TRUE(victim.untouched());
}

// The case name becomes part of the test name, so it may contain only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Plants, ImplRegInSharedTemp, testing::ValuesIn(plantCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CopyIntoSharedFolder, PartialNamePlantedByAnotherUserIsNotWrittenThrough)
{
    if (!OtherUser::available())
        GTEST_SKIP() << "needs root to act as a second user";
    const fs::path shared = testsupport::makeSharedTempDir("dst");
    const testsupport::VictimFolder victim;
    const fs::path source = testsupport::makeTempDir("src") / "a.dll";
    writeFileBytes(source, "new contents");
    // Two spellings of a partial name are planted, with and without the leading dot, so the copy
    // meets a link whichever of them it uses.
    ASSERT_TRUE(OtherUser::does([&] {
        return plantLink(victim.file(), shared / ".a.dll.partial")
               && plantLink(victim.file(), shared / "a.dll.partial");
    }));

    copyOneFile(source.string(), shared.string(), false, true);

    EXPECT_EQ(readFileBytes(shared / "a.dll"), "new contents");
    // Reading a.dll would follow a link, so the contents alone do not prove that a regular file
    // was created.
    EXPECT_FALSE(fs::is_symlink(shared / "a.dll"));
    EXPECT_TRUE(victim.untouched());
    // Only the planted links and the copy are left.
    EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 3);
}

} // namespace
