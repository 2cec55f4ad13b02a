// Songs are listed by what their files tell: an import names each by its
// title tag (else by its file's name without the extension) and keeps its
// artist and album, from ID3v2, MP4 atoms, FLAC and Vorbis comments, also
// through a conversion; a copy to another device keeps them, and so does an
// export imported again onto a whole device, as the 1-Click Transfer does,
// whatever number the export gave a file. A Matroska file of sound alone
// (a ringtone) is a song.

#include "BridgeTestSupport.h"
#include "DataType.h"
#include "support/MediaFiles.h"

#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace devbridgetests;
using testsupport::DeviceFixture;
using testsupport::SongTags;
namespace fs = std::filesystem;

namespace {

std::wstring wide(const std::string& text)
{
    return QString::fromStdString(text).toStdWString();
}

// What a device lists of an item: its type, name, artist and album.
using Listed = std::tuple<int, std::wstring, std::wstring, std::wstring>;

struct Song
{
    std::string file; // on the PC
    SongTags tags; // what ffmpeg writes into it
    int type; // where it goes on a whole device
    std::string name; // the name it is listed under
};

// Tagged as a tag library's test data is, with texts beyond ASCII.
const std::vector<Song> songs = {
    {"BeatThee.mp3", {"Beat Thee", "Alan Smithee", "Test Album"}, DT_MusicAllSong, "Beat Thee"},
    {"lossless.flac", {"Ünïcode Title", "Zoë Quartet", "Flac Album"}, DT_MusicAllSong, "Ünïcode Title"},
    {"vorbis.ogg", {"Vorbis Song", "Ogg Artist", "Ogg Album"}, DT_MusicAllSong, "Vorbis Song"},
    {"atoms.m4a", {"歌の題", "MP4 Artist", "MP4 Album"}, DT_MusicAllSong, "歌の題"},
    // Converted to MP3 first.
    {"windows.wma", {"Old Song", "WMA Artist", "WMA Album"}, DT_MusicAllSong, "Old Song"},
    {"Plain Song.mp3", {}, DT_MusicAllSong, "Plain Song"},
    {"Only Artist.flac", {"", "Someone", ""}, DT_MusicAllSong, "Only Artist"},
    {"Untagged.wma", {}, DT_MusicAllSong, "Untagged"},
    {"Bell.m4r", {}, DT_Ringtone, "Bell"},
    {"Chapter One.m4b", {"Chapter One", "Reader", "Audio Book"}, DT_AudioBook, "Chapter One"},
};

// The categories the songs go to.
constexpr int SongTypes[] = {DT_MusicAllSong, DT_Ringtone, DT_AudioBook};

// The songs' categories of a device.
std::list<CKvID> songCategoriesOf(int device)
{
    std::list<CKvID> categories;
    for (int type : SongTypes)
        categories.push_back(id({device, type}));
    return categories;
}

class DevBridgeMediaTags : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fixture.addDevice("phone", 1);
        fixture.addDevice("pad", 2, "Test iPad");
        fixture.addDevice("spare", 3, "Spare iPhone");
        pc = testsupport::makeTempDir("pc");
        for (const Song& song : songs)
            ASSERT_TRUE(testsupport::makeTaggedSong(pc / song.file, song.tags)) << song.file;
        startLibrary(sink, fixture);
    }
    void TearDown() override { DevBridge_Uninit(); }

    // Imports the files onto the whole device under op; nothing fails.
    static void importOnto(int device, const std::list<std::wstring>& files, int op)
    {
        EXPECT_EQ(DevBridge_ImportFiles(files, CKvID(device), CKvID(op)), 0u);
        OperationResult result;
        ASSERT_EQ(DevBridge_GetResult(&result, CKvID(op)), 0u);
        EXPECT_EQ(failedNames(result), std::list<std::wstring>{});
    }

    // What the device lists of the songs' types.
    static std::multiset<Listed> listedOn(int device)
    {
        std::multiset<Listed> listed;
        for (int type : SongTypes) {
            for (int32_t key : children(id({device, type}))) {
                const CKvID item = id({device, type, key});
                listed.emplace(type, text(item, L"A_NAME"), text(item, L"ATT_SINGER"), text(item, L"A_ALBUM"));
            }
        }
        return listed;
    }

    // What the table of songs says the devices list; an empty tag is no attribute.
    static std::multiset<Listed> expected(const std::vector<Song>& from)
    {
        const auto attribute = [](const std::string& tag) { return tag.empty() ? L"<none>" : wide(tag); };
        std::multiset<Listed> listed;
        for (const Song& song : from)
            listed.emplace(song.type, wide(song.name), attribute(song.tags.artist), attribute(song.tags.album));
        return listed;
    }

    std::list<std::wstring> pcFiles() const
    {
        std::list<std::wstring> files;
        for (const Song& song : songs)
            files.push_back((pc / song.file).wstring());
        return files;
    }

    DeviceFixture fixture;
    RecordingSink sink;
    fs::path pc;
};

} // namespace

TEST_F(DevBridgeMediaTags, AnImportListsSongsByTheirTags)
{
    importOnto(1, pcFiles(), 40);
    EXPECT_EQ(listedOn(1), expected(songs));
}

TEST_F(DevBridgeMediaTags, ACopyToAnotherDeviceKeepsThem)
{
    importOnto(1, pcFiles(), 41);
    ASSERT_EQ(DevBridge_CopyItems(songCategoriesOf(1), CKvID(2), CKvID(42)), 0u);
    EXPECT_EQ(listedOn(2), expected(songs));
}

// Two songs of one title leave an export as "Beat Thee.mp3" and
// "Beat Thee (2).mp3"; both come back as "Beat Thee".
TEST_F(DevBridgeMediaTags, AnExportImportedAgainShowsThemAgain)
{
    ASSERT_TRUE(testsupport::makeTaggedSong(pc / "second take.mp3", songs.front().tags));
    std::list<std::wstring> files = pcFiles();
    files.push_back((pc / "second take.mp3").wstring());
    importOnto(1, files, 43);
    std::vector<Song> onDevice = songs;
    onDevice.push_back(songs.front());
    ASSERT_EQ(listedOn(1), expected(onDevice));

    const fs::path target = testsupport::makeTempDir("export");
    ASSERT_EQ(DevBridge_ExportItems(songCategoriesOf(1), target.wstring().c_str(), CKvID(44)), 0u);
    std::list<std::wstring> exported;
    for (const fs::path& file : filesIn(target))
        exported.push_back(wide(file.string())); // UTF-8 names, whatever the locale
    ASSERT_EQ(exported.size(), onDevice.size());
    EXPECT_TRUE(fs::exists(fs::directory_iterator(target)->path() / "Music" / "Beat Thee (2).mp3"));
    importOnto(3, exported, 45);
    EXPECT_EQ(listedOn(3), expected(onDevice));
}

// A Matroska file of sound alone (a ringtone) is a song, never a movie:
// onto a whole device it is converted to an MP3 and listed by its tags,
// else by its file's name without the extension, while a Matroska video is
// still converted into a movie. The Movies page's import of one stores it
// among the songs and counts it there.
TEST_F(DevBridgeMediaTags, AMatroskaFileOfSoundAloneIsASong)
{
    const std::vector<Song> tones = {
        {"Ring.mkv", {"Ring Title", "Ring Artist", "Ring Album"}, DT_MusicAllSong, "Ring Title"},
        {"Untagged Tone.mkv", {}, DT_MusicAllSong, "Untagged Tone"},
        {"Voice.webm", {"Voice Memo", "", "Voices"}, DT_MusicAllSong, "Voice Memo"},
    };
    std::list<std::wstring> files;
    for (const Song& tone : tones) {
        ASSERT_TRUE(testsupport::makeSoundOnlyMatroska(pc / tone.file, tone.tags)) << tone.file;
        files.push_back((pc / tone.file).wstring());
    }
    ASSERT_TRUE(testsupport::makeFileOfItsKind(pc / "clip.mkv"));
    files.push_back((pc / "clip.mkv").wstring());
    importOnto(1, files, 50);
    OperationResult result;
    ASSERT_EQ(DevBridge_GetResult(&result, CKvID(50)), 0u);
    EXPECT_EQ(result.countPerType, (std::map<int, int>{{DT_MusicAllSong, 3}, {DT_Movies, 1}}));
    EXPECT_EQ(listedOn(1), expected(tones));
    const std::vector<int32_t> movies = children(id({1, DT_Movies}));
    ASSERT_EQ(movies.size(), 1u);
    EXPECT_EQ(text(id({1, DT_Movies, movies[0]}), L"A_NAME"), L"clip");
    for (int32_t key : children(id({1, DT_MusicAllSong})))
        EXPECT_GT(number(id({1, DT_MusicAllSong, key}), L"ATT_TRACKLENGTH"), 500) << "milliseconds of sound";
    const fs::path songs = fixture.root() / "phone" / DeviceFixture::typeFolder(DT_MusicAllSong) / "files";
    for (const char* stored : {"Ring.mp3", "Untagged Tone.mp3", "Voice.mp3"})
        EXPECT_EQ(testsupport::readFileBytes(songs / stored).substr(0, 3), "ID3") << stored;

    ASSERT_EQ(DevBridge_ImportFiles({(pc / "Ring.mkv").wstring(), (pc / "clip.mkv").wstring()}, id({2, DT_Movies}),
                                    CKvID(51)),
              0u);
    ASSERT_EQ(DevBridge_GetResult(&result, CKvID(51)), 0u);
    EXPECT_EQ(result.countPerType, (std::map<int, int>{{DT_MusicAllSong, 1}, {DT_Movies, 1}}));
    EXPECT_EQ(failedNames(result), std::list<std::wstring>{});
    EXPECT_EQ(listedOn(2), expected({tones.front()}));
    EXPECT_EQ(children(id({2, DT_Movies})).size(), 1u);
}
