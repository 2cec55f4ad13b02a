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
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testsupport::OtherUser;
using testsupport::readFileBytes;
using testsupport::writeFileBytes;

namespace {

bool makeFolder(const fs::path& path)
{
    return ::mkdir(path.c_str(), 0777) == 0 && ::chmod(path.c_str(), 0777) == 0;
}

bool makeLink(const fs::path& target, const fs::path& link)
{
    return ::symlink(target.c_str(), link.c_str()) == 0;
}

// The test's own fallback folder name, taken before any child switches user.
const std::string g_ownProduct = "Tessarin-" + std::to_string(::geteuid());

struct PlantCase
{
    const char* name;
    std::function<bool(const fs::path& shared, const fs::path& victim)> plant;
    bool written;   // whether impl.reg can be written at all

    friend void PrintTo(const PlantCase& c, std::ostream* os) { *os << c.name; }
};

const PlantCase plantCases[] = {
    {"ProductFolderIsALink",
     [](const fs::path& shared, const fs::path& victim) { return makeLink(victim, shared / "Tessarin"); }, true},
    {"InstallProcIsALink",
     [](const fs::path& shared, const fs::path& victim) {
         return makeFolder(shared / "Tessarin") && makeLink(victim, shared / "Tessarin" / "InstallProc");
     },
     true},
    {"FilesAreLinks",
     [](const fs::path& shared, const fs::path& victim) {
         const fs::path folder = shared / "Tessarin" / "InstallProc";
         return makeFolder(shared / "Tessarin") && makeFolder(folder) &&
                makeLink(victim / "file", folder / "impl.reg.partial") &&
                makeLink(victim / "file", folder / "impl.reg");
     },
     true},
    {"BothNamesTaken",
     [](const fs::path& shared, const fs::path& victim) {
         return makeLink(victim, shared / "Tessarin") && makeLink(victim, shared / g_ownProduct);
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
    const fs::path victim = testsupport::makeTempDir("victim");
    writeFileBytes(victim / "file", "untouched");
    ASSERT_EQ(OtherUser::run([&](std::string&) { return c.plant(shared, victim) ? 0 : 1; }), 0);

    const fs::path regTemplate = testsupport::makeTempDir("template") / "regtemp.reg";
    writeFileBytes(regTemplate, "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\X]\n\"Path\"=\"C:\\P\"\n");
    CRedirectIni::load("", {});
    setenv("TMPDIR", shared.c_str(), 1);

    if (c.written) {
        const fs::path own = shared / g_ownProduct / "InstallProc" / "impl.reg";
        EXPECT_EQ(writeExpandedRegFile(regTemplate.string()), own.string());
        EXPECT_EQ(readFileBytes(own), "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\X]\r\n\"Path\"=\"C:\\\\P\"\r\n");
    } else {
        EXPECT_THROW(writeExpandedRegFile(regTemplate.string()), fs::filesystem_error);
    }
    EXPECT_EQ(readFileBytes(victim / "file"), "untouched");
    EXPECT_EQ(std::distance(fs::directory_iterator(victim), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(Plants, ImplRegInSharedTemp, testing::ValuesIn(plantCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CopyIntoSharedFolder, PartialNamePlantedByAnotherUserIsNotWrittenThrough)
{
    if (!OtherUser::available())
        GTEST_SKIP() << "needs root to act as a second user";
    const fs::path shared = testsupport::makeSharedTempDir("dst");
    const fs::path victim = testsupport::makeTempDir("victim");
    writeFileBytes(victim / "file", "untouched");
    const fs::path source = testsupport::makeTempDir("src") / "a.dll";
    writeFileBytes(source, "new contents");
    ASSERT_EQ(OtherUser::run([&](std::string&) {
                  return makeLink(victim / "file", shared / ".a.dll.partial") &&
                                 makeLink(victim / "file", shared / "a.dll.partial")
                             ? 0
                             : 1;
              }),
              0);

    copyOneFile(source.string(), shared.string(), false, true);

    EXPECT_EQ(readFileBytes(shared / "a.dll"), "new contents");
    EXPECT_FALSE(fs::is_symlink(shared / "a.dll"));
    EXPECT_EQ(readFileBytes(victim / "file"), "untouched");
    // Only the planted links and the copy are left.
    EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 3);
}

} // namespace
