// Songs are listed by what their files tell: an import names each by its
// title tag (else by its file's name without the extension) and keeps its
// artist and album, from ID3v2, MP4 atoms, FLAC and Vorbis comments (named
// in any case), also through a conversion; a copy to another device keeps
// them, and so does an export imported again onto a whole device, as the
// 1-Click Transfer does, whatever number the export gave a file. A Matroska
// file of sound alone (a ringtone) is a song. Tag texts are stored as they
// read: UTF-8 and UTF-16 as declared, undeclared 8-bit text (ID3v1) as UTF-8
// when it is UTF-8 and else in the person's code page, never with a NUL or a
// character that shows nothing; a file without a title is named by its
// file's name.

#include "BridgeTestSupport.h"
#include "DataType.h"
#include "KvRegistry.h"
#include "support/MediaFiles.h"
#include "support/TestEnv.h"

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
    // Vorbis comments named in capitals, as many taggers write them.
    {"capitals.flac", {"Loud Title", "Loud Artist", "Loud Album", true}, DT_MusicAllSong, "Loud Title"},
    {"capitals.opus", {"Opus Song", "Opus Artist", "Opus Album", true}, DT_MusicAllSong, "Opus Song"},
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

namespace {

// How a song of the tag table carries its texts.
enum class Carrier
{
    Id3v24, // UTF-8, as declared
    Id3v23, // UTF-16 beyond ASCII, as declared
    Id3v1, // the bytes as they are
};

struct TagCase
{
    const char* what;
    std::string file;
    Carrier carrier;
    SongTags tags; // bytes as written
    std::string title; // what the device lists, UTF-8
    std::string artist; // "" for none
};

class DevBridgeTagText : public DevBridgeMediaTags
{
protected:
    // Imports one song of each case onto the phone and expects what each
    // lists, and that the table holds no NUL.
    void expectListed(const std::vector<TagCase>& cases, int op)
    {
        std::list<std::wstring> files;
        std::multiset<Listed> expected;
        for (const TagCase& c : cases) {
            const fs::path file = pc / "tags" / c.file;
            fs::create_directories(file.parent_path());
            const bool made = c.carrier == Carrier::Id3v1 ? testsupport::makeId3v1Song(file, c.tags)
                              : c.carrier == Carrier::Id3v23
                                  ? testsupport::makeTaggedSong(file, c.tags, {"-id3v2_version", "3"})
                                  : testsupport::makeTaggedSong(file, c.tags);
            ASSERT_TRUE(made) << c.what;
            files.push_back(file.wstring());
            expected.emplace(DT_MusicAllSong, wide(c.title), c.artist.empty() ? L"<none>" : wide(c.artist), L"<none>");
        }
        importOnto(1, files, op);
        EXPECT_EQ(listedOn(1), expected);
        const std::string table = testsupport::readFileBytes(
            fixture.root() / "phone" / DeviceFixture::typeFolder(DT_MusicAllSong) / "items.tsv");
        EXPECT_NE(table, "");
        EXPECT_EQ(table.find('\0'), std::string::npos) << "a NUL in the table";
    }

    void TearDown() override
    {
        kvregistry::Registry().deleteValue(kvregistry::Root::CurrentUser, LanguageKey, L"Language");
        DevBridgeMediaTags::TearDown();
    }

    // The UI language the person chose, as the program stores it.
    static void chooseLanguage(const wchar_t* name)
    {
        kvregistry::Registry registry;
        ASSERT_TRUE(registry.createKey(kvregistry::Root::CurrentUser, LanguageKey));
        ASSERT_TRUE(registry.setValue(kvregistry::Root::CurrentUser, LanguageKey, L"Language",
                                      kvregistry::Value::string(name)));
    }

    static constexpr const wchar_t* LanguageKey = L"SOFTWARE\\Korvane\\Tessarin";
};

} // namespace

// A Western person (English, with a Western locale): undeclared text that is
// no UTF-8 is Windows-1252.
TEST_F(DevBridgeTagText, TagTextsAreStoredAsTheyRead)
{
    const testsupport::ScopedVariable locale("LC_ALL", "en_US.UTF-8");
    // clang-format off
    const std::vector<TagCase> cases = {
        {"UTF-8", "utf8.mp3", Carrier::Id3v24, {"Gran día", "Sigur Rós", ""}, "Gran día", "Sigur Rós"},
        {"UTF-16", "utf16.mp3", Carrier::Id3v23, {"Ελληνικά 歌", "Zoë", ""}, "Ελληνικά 歌", "Zoë"},
        {"Latin-1 ID3v1", "latin1.mp3", Carrier::Id3v1, {"Bj\xF6rk", "\xC9" "dith Piaf", ""}, "Björk", "Édith Piaf"},
        {"Latin-1 before a letter", "umlaut.mp3", Carrier::Id3v1, {"\xDC" "ber den Wolken", "Sigur R\xF3s", ""},
         "Über den Wolken", "Sigur Rós"},
        {"UTF-8 ID3v1", "utf8v1.mp3", Carrier::Id3v1, {"Caf\xC3\xA9", "Zo\xC3\xAB", ""}, "Café", "Zoë"},
        {"one stray byte in UTF-8", "stray.mp3", Carrier::Id3v1, {"\x85Gran d\xC3\xAD" "a", "R\xC3\xB3s \x96 live", ""},
         "…Gran día", "Rós – live"},
        {"overlong forms", "overlong.mp3", Carrier::Id3v1, {"Over\xC0\x80long", "Three\xE0\x80\x80" "bytes", ""},
         "OverÀ€long", "Threeà€€bytes"},
        {"controls", "controls.mp3", Carrier::Id3v24, {"Holiday\u202Egpj.exe", "\u200BZero\u2060Width ", ""},
         "Holidaygpj.exe", "ZeroWidth"},
        {"controls in ID3v1", "controlsv1.mp3", Carrier::Id3v1, {" \xE2\x80\xAE" "evil\tone", "", ""}, "evil\tone", ""},
        {"a title of blanks", "Blank Title.mp3", Carrier::Id3v24, {"\u200B \u2066", "", ""}, "Blank Title", ""},
        {"no title: the name", " spaced .mp3", Carrier::Id3v24, {}, "spaced", ""},
        {"no title: a name of dots", "..mp3", Carrier::Id3v24, {}, "..mp3", ""},
    };
    // clang-format on
    expectListed(cases, 60);
}

// A person whose code page is GBK (Simplified Chinese locale, the program in
// English) reads GBK; Latin-1 that is no GBK and UTF-8 keep reading as they
// are. The UI language chosen comes before the locale.
TEST_F(DevBridgeTagText, GbkTagsReadInAGbkLanguage)
{
    const testsupport::ScopedVariable locale("LC_ALL", "zh_CN.UTF-8");
    // clang-format off
    expectListed({
        {"GBK ID3v1", "gbk.mp3", Carrier::Id3v1, {"\xB1\xEA\xCC\xE2", "\xB8\xE8\xCA\xD6", ""}, "标题", "歌手"},
        {"Latin-1 that is no GBK", "cafe.mp3", Carrier::Id3v1, {"Caf\xE9", "", ""}, "Café", ""},
        {"UTF-8 ID3v1", "utf8v1.mp3", Carrier::Id3v1, {"Gran d\xC3\xAD" "a", "", ""}, "Gran día", ""},
    }, 61);
    // clang-format on
    chooseLanguage(L"Japanese");
    const fs::path japanese = pc / "sjis.mp3";
    ASSERT_TRUE(testsupport::makeId3v1Song(japanese, {"\x93\xFA\x96\x7B", "", ""}));
    importOnto(2, {japanese.wstring()}, 62);
    EXPECT_EQ(listedOn(2), (std::multiset<Listed>{{DT_MusicAllSong, L"日本", L"<none>", L"<none>"}}));
}
