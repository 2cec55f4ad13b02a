// What an export writes, a restore brings back: names that clean to
// nothing or reach the length limit keep their extension; a file that does
// not fit fails alone while the rest go on; what a restore refuses is named
// under its own category.

#include "BridgeTestSupport.h"
#include "DataType.h"
#include "Status.h"
#include "support/MediaFiles.h"

#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

using namespace devbridgetests;
using testsupport::DeviceFixture;
using testsupport::FixtureDevice;
namespace fs = std::filesystem;

namespace {

class DevBridgeRestore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        phone = &fixture.addDevice("phone", 1);
        pad = &fixture.addDevice("pad", 2, "Test iPad");
        pc = testsupport::makeTempDir("pc");
    }
    void TearDown() override { DevBridge_Uninit(); }

    std::wstring pcFile(const std::string& name, const std::string& bytes)
    {
        testsupport::writeFileBytes(pc / name, bytes);
        return (pc / name).wstring();
    }

    DeviceFixture fixture;
    FixtureDevice* phone = nullptr;
    FixtureDevice* pad = nullptr;
    RecordingSink sink;
    fs::path pc;
};

// The bytes of each item of a device's category, by the size its row tells.
std::multiset<std::string> rowsAndFiles(const FixtureDevice& device, int type)
{
    std::multiset<std::string> bytes = contentsOf(device.categoryFolder(type) / "files");
    int64_t listed = 0;
    for (int32_t key : children(id({device.index(), type})))
        listed += number(id({device.index(), type, key}), L"A_SZIE");
    int64_t stored = 0;
    for (const std::string& b : bytes)
        stored += static_cast<int64_t>(b.size());
    EXPECT_EQ(listed, stored) << "the rows tell the sizes stored";
    EXPECT_EQ(children(id({device.index(), type})).size(), bytes.size());
    return bytes;
}

} // namespace

// Songs whose names are only dots, blanks or characters that show nothing,
// and names at the length limit: each is exported under a name with its
// extension (a stand-in stem where nothing is left) and comes back.
TEST_F(DevBridgeRestore, SongsWithNamesThatCleanToNothingOrReachTheLimitComeBack)
{
    const std::string eAcute = "\xC3\xA9";
    std::string accented;
    while (accented.size() + eAcute.size() <= 251)
        accented += eAcute;
    const std::vector<std::string> names = {
        "...",
        ".",
        "..",
        " ",
        ". .",
        ".mp3",
        "..mp3",
        "...mp3",
        "\xE2\x80\x8B", // zero-width space
        "\xE2\x80\xAE\xE2\x80\xAC", // right-to-left override, pop
        "\xEF\xBB\xBF\xE2\x80\x8D", // byte order mark, zero-width joiner
        "\xE2\x81\xA6\xE2\x81\xA9", // isolate, pop isolate
        "\xC2\xAD",
        "\xD8\x9C.", // soft hyphen; Arabic letter mark and a dot
        "\xE2\x80\x8B.mp3",
        std::string(255, 'a'), // no extension of its own, 255 bytes
        std::string(251, 'b') + ".mp3", // 255 bytes with the extension
        accented + ".mp3", // 254 bytes, two-byte characters
        std::string(254, '.') + "c", // dots, then a letter
        "Ordinary",
    };
    std::multiset<std::string> songs;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string bytes = testsupport::songBytes(1000 + i, static_cast<unsigned>(i));
        phone->addMedia(DT_MusicAllSong, "track" + std::to_string(i) + ".mp3", bytes, {{"A_NAME", "text", names[i]}});
        songs.insert(bytes);
    }
    startLibrary(sink, fixture);
    const fs::path target = testsupport::makeTempDir("export");
    ASSERT_EQ(DevBridge_ExportItems({id({1, DT_MusicAllSong})}, target.wstring().c_str(), CKvID(100)), 0u);

    std::list<std::wstring> exported;
    for (const fs::path& file : filesIn(target)) {
        const std::string name = file.filename().string();
        EXPECT_EQ(file.extension(), ".mp3") << name;
        EXPECT_NE(name.front(), '.') << name;
        EXPECT_LE(name.size(), 255u) << name;
        exported.push_back(QString::fromStdString(file.string()).toStdWString()); // UTF-8 names in any locale
    }
    EXPECT_EQ(exported.size(), names.size());
    EXPECT_TRUE(fs::exists(fs::directory_iterator(target)->path() / "Music" / "Untitled.mp3"));

    EXPECT_EQ(DevBridge_ImportFiles(exported, CKvID(2), CKvID(101)), 0u);
    OperationResult result;
    ASSERT_EQ(DevBridge_GetResult(&result, CKvID(101)), 0u);
    EXPECT_EQ(failedNames(result), std::list<std::wstring>{});
    EXPECT_EQ(result.countPerType, (std::map<int, int>{{DT_MusicAllSong, static_cast<int>(names.size())}}));
    EXPECT_EQ(rowsAndFiles(*pad, DT_MusicAllSong), songs) << "every song back, byte for byte";
}

// A restore whose first file is larger than the free space: that file
// fails by name, the others go on while they fit, whatever way they go on
// to the device; the free space told afterwards is what is left.
TEST_F(DevBridgeRestore, AFileThatDoesNotFitFailsAloneAndTheRestGoOnWhileTheyFit)
{
    struct File
    {
        std::string name;
        std::size_t size;
    };
    // 10,000 bytes free: the long recording, then the third song, do not fit.
    const std::vector<File> files = {
        {"recording.m4a", 20000}, {"one.mp3", 3000}, {"two.mp3", 4000}, {"three.mp3", 5000}, {"four.mp3", 2000}};
    const std::multiset<std::string> expectedFailures = {"recording.m4a", "three.mp3"};
    enum class Way
    {
        WholeDevice,
        IntoSongs,
        CopyFromAnotherDevice
    };
    const std::pair<Way, const char*> ways[] = {{Way::WholeDevice, "import onto the whole device"},
                                                {Way::IntoSongs, "import into the songs"},
                                                {Way::CopyFromAnotherDevice, "copy from another device"}};
    int op = 200;
    for (const auto& [way, what] : ways) {
        SCOPED_TRACE(what);
        DeviceFixture devices(testsupport::makeTempDir("devices"));
        FixtureDevice& from = devices.addDevice("from", 1);
        FixtureDevice& to = devices.addDevice("to", 2);
        to.set("Device", "AmountDataAvailable", "10000");
        std::list<std::wstring> paths;
        std::list<CKvID> ids;
        std::multiset<std::string> fitting;
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::string bytes = testsupport::songBytes(files[i].size, 'a' + i);
            ids.push_back(id({1, DT_MusicAllSong, from.addMedia(DT_MusicAllSong, files[i].name, bytes)}));
            paths.push_back(pcFile(files[i].name, bytes));
            if (!expectedFailures.count(files[i].name))
                fitting.insert(bytes);
        }
        startLibrary(sink, devices);
        ++op;
        const DevBridgeStatus status = way == Way::WholeDevice ? DevBridge_ImportFiles(paths, CKvID(2), CKvID(op))
                                       : way == Way::IntoSongs
                                           ? DevBridge_ImportFiles(paths, id({2, DT_MusicAllSong}), CKvID(op))
                                           : DevBridge_CopyItems(ids, CKvID(2), CKvID(op));
        EXPECT_EQ(statusCode(status), devbridge::CodeStorageFull);
        OperationResult result;
        ASSERT_EQ(DevBridge_GetResult(&result, CKvID(op)), 0u);
        std::multiset<std::string> failed;
        for (const std::wstring& name : failedNames(result))
            failed.insert(fs::path(name).string());
        EXPECT_EQ(failed, expectedFailures);
        EXPECT_EQ(result.countPerType, (std::map<int, int>{{DT_MusicAllSong, 3}}));
        EXPECT_EQ(rowsAndFiles(to, DT_MusicAllSong), fitting) << "the files that fit, byte for byte";
        EXPECT_EQ(number(CKvID(2), L"AmountDataAvailable"), 10000 - 3000 - 4000 - 2000);
        EXPECT_TRUE(partialFiles(to.folder()).empty());
        DevBridge_Uninit();
    }
}

// A file that did not fit, then the device unplugs during the next one:
// the refused file and every file from the interrupted one on are named,
// and the device holds only what was finished.
TEST_F(DevBridgeRestore, AnUnplugAfterAFileThatDidNotFitFailsTheRest)
{
    pad->set("Device", "AmountDataAvailable", "100000");
    pad->set("Faults", "UnplugAfterBytes", "6000");
    startLibrary(sink, fixture);
    const std::list<std::wstring> paths = {pcFile("huge.mp4", testsupport::videoBytes("mp4", 200000)),
                                           pcFile("one.mp3", testsupport::songBytes(4000, '1')),
                                           pcFile("two.mp3", testsupport::songBytes(4000, '2')),
                                           pcFile("three.mp3", testsupport::songBytes(4000, '3'))};
    const DevBridgeStatus status = DevBridge_ImportFiles(paths, CKvID(2), CKvID(300));
    EXPECT_EQ(statusCode(status), devbridge::CodeStorageFull) << "the first failure gives the status";
    OperationResult result;
    ASSERT_EQ(DevBridge_GetResult(&result, CKvID(300)), 0u);
    EXPECT_EQ(result.failedPerType, (std::map<int, std::list<std::wstring>>{
                                        {DT_MusicAllSong, {L"two.mp3", L"three.mp3"}}, {DT_Movies, {L"huge.mp4"}}}));
    EXPECT_EQ(result.countPerType, (std::map<int, int>{{DT_MusicAllSong, 1}}));
    pad->set("Faults", "UnplugAfterBytes", "0");
    pad->setConnected(true);
    devbridgetest::stepEvents();
    EXPECT_EQ(rowsAndFiles(*pad, DT_MusicAllSong), (std::multiset<std::string>{testsupport::songBytes(4000, '1')}));
    EXPECT_TRUE(children(id({2, DT_Movies})).empty());
    EXPECT_TRUE(partialFiles(pad->folder()).empty());
}

// What a whole-device restore refuses is named under the category it
// belongs to: empty media files under their own, files of a folder the
// device cannot take back under that category, and files nothing takes
// without a data type (DT_None), never among the songs. Nothing of them is
// stored.
TEST_F(DevBridgeRestore, WhatARestoreRefusesIsNamedUnderItsOwnCategory)
{
    startLibrary(sink, fixture);
    fs::create_directories(pc / "Voicemail");
    fs::create_directories(pc / "Messages");
    const std::list<std::wstring> paths = {
        pcFile("notes.xyz", "text"),
        pcFile("README", "read me"),
        pcFile("empty.mp3", ""),
        pcFile("empty.jpg", ""),
        pcFile("empty.mp4", ""),
        pcFile("Voicemail/Voicemail 1.m4a", "voice"),
        pcFile("Messages/Thread 1.txt", "KEY: 1"),
        pcFile("fine.mp3", testsupport::songBytes(1000)),
    };
    EXPECT_EQ(statusCode(DevBridge_ImportFiles(paths, CKvID(2), CKvID(400))), devbridge::CodeUnsupported);
    OperationResult result;
    ASSERT_EQ(DevBridge_GetResult(&result, CKvID(400)), 0u);
    const std::map<int, std::list<std::wstring>> expected = {
        {DT_None, {L"notes.xyz", L"README"}}, {DT_MusicAllSong, {L"empty.mp3"}},    {DT_Movies, {L"empty.mp4"}},
        {DT_Photo, {L"empty.jpg"}},           {DT_VoiceMail, {L"Voicemail 1.m4a"}}, {DT_Message, {L"Thread 1.txt"}},
    };
    EXPECT_EQ(result.failedPerType, expected);
    EXPECT_EQ(result.countPerType, (std::map<int, int>{{DT_MusicAllSong, 1}}));
    EXPECT_EQ(rowsAndFiles(*pad, DT_MusicAllSong), (std::multiset<std::string>{testsupport::songBytes(1000)}));
    for (int type : {DT_Photo, DT_Movies, DT_VoiceMail, DT_Message, DT_Note})
        EXPECT_TRUE(filesIn(pad->categoryFolder(type)).empty()) << type;
}
