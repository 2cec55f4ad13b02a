// An import stores what a file holds, as the readers that will read it find
// it: a song only when its sound decodes, a photo only when it reads as a
// picture (of whatever format its bytes are); a file of another kind than
// its name says is stored as what it holds; the rest is named with its
// reason. A conversion is damaged only when it comes out short. Reads of a
// mount whose reads stall hold up a cancel of the import by no more than a
// poll.

#include "BridgeTestSupport.h"
#include "DataType.h"
#include "DataTypeTable.h"

#include "support/FakeTools.h"
#include "support/MediaFiles.h"
#include "support/StallingMount.h"

#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <future>
#include <list>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace devbridgetests;
using testsupport::DeviceFixture;
namespace fs = std::filesystem;

namespace {

using Make = std::function<bool(const fs::path&)>;

Make bytes(const std::string& content)
{
    return [content](const fs::path& file) {
        testsupport::writeFileBytes(file, content);
        return true;
    };
}

struct Case
{
    std::string name;
    Make make;
    int storedAs = -1; // the category it is stored in; -1: named
    FailReason reason = FailReason::Unknown; // why it is named
    int64_t lengthMs = 0; // the length its record shows, where it is checked
};

class ImportContent : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fixture.addDevice("phone", 1);
        pc = testsupport::makeTempDir("pc");
    }
    void TearDown() override { DevBridge_Uninit(); }

    // The length each stored item of the type shows, by its name.
    static std::map<std::wstring, int64_t> lengthsOn(int device, int type)
    {
        std::map<std::wstring, int64_t> lengths;
        for (int32_t key : children(id({device, type})))
            lengths[text(id({device, type, key}), L"A_NAME")] = number(id({device, type, key}), L"ATT_TRACKLENGTH");
        return lengths;
    }

    DeviceFixture fixture;
    RecordingSink sink;
    fs::path pc;
};

} // namespace

TEST_F(ImportContent, EachFileIsStoredAsWhatItHoldsOrNamedWithItsReason)
{
    const Make song = [](const fs::path& file) { return testsupport::makeAudio(file, 2, {"-c:a", "libmp3lame"}); };
    const Make picture = [](const fs::path& file) { return testsupport::makePicture(file, 64, 48); };
    const Case cases[] = {
        {"song.mp3", song, DT_MusicAllSong},
        {"IMG_0001.JPG", picture, DT_Photo},
        {"frames.mkv", [](const fs::path& file) { return testsupport::makeUnstatedFramesSong(file, 3.55); },
         DT_MusicAllSong, FailReason::Unknown, 3550},
        {"slow.webm", testsupport::makeSlowPictureWebm, DT_Movies, FailReason::Unknown, 4800},
        {"silent.wma", testsupport::makeSilentWma, -1, FailReason::Unconvertible},
        {"page.mp3", bytes("<html><body>Not found</body></html>"), -1, FailReason::Unconvertible},
        {"reply.mp3", bytes(R"({"error":"forbidden"})"), -1, FailReason::Unconvertible},
        {"list.mp3", bytes("#EXTM3U\n\x01song.mp3\n"), -1, FailReason::Unconvertible},
        {"._song.mp3", bytes(testsupport::appleDoubleFile()), -1, FailReason::Unconvertible},
        {"._IMG_0001.JPG", bytes(testsupport::appleDoubleFile()), -1, FailReason::NotPicture},
        {"drawing.jpg",
         [](const fs::path& file) {
             const fs::path png = fs::path(file).replace_extension(".png");
             return testsupport::makePicture(png, 64, 48) && (fs::rename(png, file), true);
         },
         DT_Photo},
        {"page.jpg", bytes("<html><body>Not found</body></html>"), -1, FailReason::NotPicture},
        {"empty.mp3", bytes(""), -1, FailReason::Unconvertible},
        {"empty.jpg", bytes(""), -1, FailReason::NotPicture},
        {"empty.mp4", bytes(""), -1, FailReason::Unconvertible},
        {"clip.mov", [](const fs::path& file) { return testsupport::makeVideo(file, 160, 128, 1); }, DT_Movies},
        {"page.mp4", bytes("<!DOCTYPE html><html><body>Not found</body></html>"), -1, FailReason::Unconvertible},
        {"._clip.m4v", bytes(testsupport::appleDoubleFile()), -1, FailReason::Unconvertible},
        {"half.mkv",
         [](const fs::path& file) {
             if (!testsupport::makeVideo(file, 160, 128, 10, {"-c:v", "libx264", "-c:a", "aac"}))
                 return false;
             fs::resize_file(file, fs::file_size(file) / 2);
             return true;
         },
         -1, FailReason::Damaged},
    };
    std::list<std::wstring> files;
    std::map<int, int> counts;
    std::map<std::wstring, FailReason> reasons;
    for (const Case& c : cases) {
        ASSERT_TRUE(c.make(pc / c.name)) << c.name;
        files.push_back((pc / c.name).wstring());
        if (c.storedAs >= 0)
            ++counts[c.storedAs];
        else
            reasons[QString::fromStdString(c.name).toStdWString()] = c.reason;
    }
    startLibrary(sink, fixture);
    DevBridge_ImportFiles(files, CKvID(1), CKvID(90));
    OperationResult result;
    ASSERT_EQ(DevBridge_GetResult(&result, CKvID(90)), 0u);
    EXPECT_EQ(result.countPerType, counts);
    EXPECT_EQ(failedReasons(result), reasons);
    const std::map<std::wstring, int64_t> songs = lengthsOn(1, DT_MusicAllSong);
    const std::map<std::wstring, int64_t> movies = lengthsOn(1, DT_Movies);
    ASSERT_EQ(songs.count(L"frames"), 1u);
    EXPECT_NEAR(static_cast<double>(songs.at(L"frames")), 3550, 500);
    ASSERT_EQ(movies.count(L"slow"), 1u);
    EXPECT_NEAR(static_cast<double>(movies.at(L"slow")), 4800, 500);
}

// A file of any video container that holds sound alone is a song, handed
// to the whole device or to the Movies page: stored as it is (its bytes)
// under a song's extension (M4A) where the device plays its container (mp4,
// m4v, mov), else converted into an MP3; each counted among the songs. A
// scan's answer handed with a file is taken without a read of its own: an
// MP4 told to hold a video is stored among the movies.
TEST_F(ImportContent, AFileOfAnyVideoContainerHoldingSoundAloneIsASong)
{
    struct Song
    {
        std::string name;
        std::string stored; // the name of the file the device holds
        bool asIs;
    };
    std::vector<Song> songs;
    for (const kvcore::FileExtension& row : kvcore::kFileExtensions) {
        if (row.kind != kvcore::FK_Video)
            continue;
        const bool asIs = row.import == kvcore::Import::AsIs;
        const std::string stem = "tone " + std::string(row.ext);
        songs.push_back({stem + "." + std::string(row.ext), stem + (asIs ? ".m4a" : ".mp3"), asIs});
        ASSERT_TRUE(testsupport::makeSoundOnlyVideoFile(pc / songs.back().name)) << songs.back().name;
    }
    ASSERT_TRUE(testsupport::makeSoundOnlyVideoFile(pc / "told.mp4"));
    fixture.addDevice("tablet", 2);
    startLibrary(sink, fixture);
    std::list<std::wstring> paths;
    std::list<ImportFile> told;
    for (const Song& song : songs) {
        paths.push_back((pc / song.name).wstring());
        told.push_back({(pc / song.name).wstring(), true});
    }
    told.push_back({(pc / "told.mp4").wstring(), false});
    ASSERT_EQ(DevBridge_ImportFiles(paths, CKvID(1), CKvID(93)), 0u);
    ASSERT_EQ(DevBridge_ImportScannedFiles(told, id({2, DT_Movies}), CKvID(94)), 0u);
    const int count = static_cast<int>(songs.size());
    for (const auto& [device, op, movies] : {std::tuple{1, 93, 0}, std::tuple{2, 94, 1}}) {
        SCOPED_TRACE(device);
        OperationResult result;
        ASSERT_EQ(DevBridge_GetResult(&result, CKvID(op)), 0u);
        EXPECT_EQ(failedNames(result), std::list<std::wstring>{});
        std::map<int, int> counts{{DT_MusicAllSong, count}};
        if (movies)
            counts[DT_Movies] = movies;
        EXPECT_EQ(result.countPerType, counts);
        const fs::path music = fixture.root() / (device == 1 ? "phone" : "tablet")
                               / testsupport::DeviceFixture::typeFolder(DT_MusicAllSong) / "files";
        std::set<std::string> stored;
        for (const fs::path& file : filesIn(music))
            stored.insert(file.filename().string());
        std::set<std::string> expected;
        for (const Song& song : songs) {
            SCOPED_TRACE(song.name);
            expected.insert(song.stored);
            ASSERT_TRUE(fs::exists(music / song.stored));
            if (song.asIs) {
                EXPECT_EQ(testsupport::readFileBytes(music / song.stored), testsupport::readFileBytes(pc / song.name));
            }
        }
        EXPECT_EQ(stored, expected);
    }
    EXPECT_EQ(lengthsOn(2, DT_Movies).count(L"told"), 1u);
}

// What is opened for the conversion decides: a Matroska file of sound alone
// put where a video was listed is stored among the songs, and a video put
// where sound alone was is stored among the movies; each counted there.
TEST_F(ImportContent, AFileExchangedBeforeItsConversionIsStoredAsWhatItHoldsThen)
{
    ASSERT_TRUE(testsupport::makeFileOfItsKind(pc / "was a video.mkv"));
    ASSERT_TRUE(testsupport::makeSoundOnlyMatroska(pc / "was sound.mkv"));
    ASSERT_TRUE(testsupport::makeSoundOnlyMatroska(pc / "sound.mkv"));
    ASSERT_TRUE(testsupport::makeFileOfItsKind(pc / "video.mkv"));
    ASSERT_TRUE(testsupport::makeAudio(pc / "song.mp3", 1, {"-c:a", "libmp3lame"}));
    startLibrary(sink, fixture);
    // Held once the song before them is stored: the kinds were listed by then.
    devbridgetest::pauseTransfersAfter(1);
    auto import = std::async(std::launch::async, [&] {
        return DevBridge_ImportFiles(
            {(pc / "song.mp3").wstring(), (pc / "was a video.mkv").wstring(), (pc / "was sound.mkv").wstring()},
            CKvID(1), CKvID(91));
    });
    waitForBytes(91, 1);
    fs::rename(pc / "sound.mkv", pc / "was a video.mkv");
    fs::rename(pc / "video.mkv", pc / "was sound.mkv");
    devbridgetest::resumeTransfers();
    import.get();
    devbridgetest::pauseTransfersAfter(-1);
    OperationResult result;
    ASSERT_EQ(DevBridge_GetResult(&result, CKvID(91)), 0u);
    EXPECT_EQ(failedNames(result), std::list<std::wstring>{});
    EXPECT_EQ(result.countPerType, (std::map<int, int>{{DT_MusicAllSong, 2}, {DT_Movies, 1}}));
    EXPECT_EQ(lengthsOn(1, DT_Movies).count(L"was sound"), 1u);
    EXPECT_EQ(lengthsOn(1, DT_MusicAllSong).count(L"was a video"), 1u);
}

// Matroska files on a mount whose reads stall: a cancel while the import
// reads what they hold ends it at its next poll, each file named.
TEST_F(ImportContent, ACancelEndsAnImportWhoseReadsStall)
{
    const fs::path shared = pc / "shared";
    fs::create_directories(shared);
    for (const char* name : {"a.mkv", "b.mkv", "c.mkv"})
        ASSERT_TRUE(testsupport::makeFileOfItsKind(shared / name));
    testsupport::StallingMount mount(shared, pc / "mount");
    if (!mount.mounted())
        GTEST_SKIP() << mount.error();
    mount.stallReads(true);
    startLibrary(sink, fixture);
    std::list<std::wstring> files;
    for (const char* name : {"a.mkv", "b.mkv", "c.mkv"})
        files.push_back((mount.path() / name).wstring());
    auto import = std::async(std::launch::async, [&] { return DevBridge_ImportFiles(files, CKvID(1), CKvID(92)); });
    ASSERT_TRUE(testsupport::waitFor([&] { return mount.stalledReads() > 0; }));
    EXPECT_EQ(DevBridge_Cancel(CKvID(92)), 0u);
    import.get();
    OperationResult result;
    ASSERT_EQ(DevBridge_GetResult(&result, CKvID(92)), 0u);
    EXPECT_EQ(failedNames(result), (std::list<std::wstring>{L"a.mkv", L"b.mkv", L"c.mkv"}));
    EXPECT_TRUE(result.countPerType.empty() || result.countPerType.begin()->second == 0);
}
