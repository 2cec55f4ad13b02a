// What a copy between devices stores comes back: every media category it
// moves leaves the destination's export with the extension of its content
// and returns from it onto a third device under its type; files stored
// without an extension leave with the one their bytes tell; the playlists
// and albums of names the destination has take the copied items in.

#include "BridgeTestSupport.h"
#include "DataType.h"
#include "support/MediaFiles.h"

#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace devbridgetests;
using testsupport::DeviceFixture;
using testsupport::FixtureDevice;
namespace fs = std::filesystem;

namespace {

class DevBridgeCopyRoundTrip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        phone = &fixture.addDevice("phone", 1);
        pad = &fixture.addDevice("pad", 2, "Test iPad");
        spare = &fixture.addDevice("spare", 3, "Spare iPhone");
        made = testsupport::makeTempDir("made");
    }
    void TearDown() override { DevBridge_Uninit(); }

    // The bytes of a real file of the kind its extension names.
    std::string fileOfItsKind(const std::string& name, const std::vector<std::string>& extra = {})
    {
        const fs::path file = made / name;
        const bool ok = extra.empty() ? testsupport::makeFileOfItsKind(file) : testsupport::makeAudio(file, 1.0, extra);
        EXPECT_TRUE(ok) << name;
        return ok ? testsupport::readFileBytes(file) : std::string();
    }

    // Exports the categories of a device; the dated folder made.
    fs::path exportOf(int device, const std::set<int>& types, int op)
    {
        const fs::path target = testsupport::makeTempDir("export");
        std::list<CKvID> ids;
        for (int type : types)
            ids.push_back(id({device, type}));
        EXPECT_EQ(DevBridge_ExportItems(ids, target.wstring().c_str(), CKvID(op)), 0u);
        return fs::directory_iterator(target)->path();
    }

    // The item of a device's category of that name; 0 for none.
    static int32_t named(int device, int type, const std::wstring& name)
    {
        for (int32_t key : children(id({device, type})))
            if (text(id({device, type, key}), L"A_NAME") == name)
                return key;
        return 0;
    }

    DeviceFixture fixture;
    FixtureDevice* phone = nullptr;
    FixtureDevice* pad = nullptr;
    FixtureDevice* spare = nullptr;
    RecordingSink sink;
    fs::path made;
};

std::wstring wide(const std::string& text)
{
    return QString::fromStdString(text).toStdWString();
}

} // namespace

// Each category a copy moves, its items titled apart from their files:
// phone -> pad (copy), pad -> PC (export), PC -> spare (import).
TEST_F(DevBridgeCopyRoundTrip, EveryCategoryACopyMovesComesBackFromItsExportWithItsExtension)
{
    struct Row
    {
        int type;
        std::string file; // on the phone, made of its kind
        std::string title; // A_NAME
        std::string leaves; // the name stored on the pad and exported
    };
    const std::vector<Row> rows = {
        {DT_MusicAllSong, "track4.mp3", "Tone 1", "Tone 1.mp3"},
        {DT_Movies, "clip1.mp4", "Short Film", "Short Film.mp4"},
        {DT_Ringtone, "tone2.m4r", "Chime", "Chime.m4r"},
        {DT_VoiceMemo, "rec1.m4a", "Memo 1", "Memo 1.m4a"},
        {DT_PodCast, "ep1.mp3", "Episode 1", "Episode 1.mp3"},
        {DT_AudioBook, "part1.m4b", "Book 1", "Book 1.m4b"},
        {DT_Photo, "IMG_0001.jpg", "IMG_0001.jpg", "IMG_0001.jpg"},
        {DT_Photo, "IMG_0002.png", "Sunset", "Sunset.png"},
    };
    std::map<std::string, std::string> bytes; // by the name each leaves under
    std::set<int> types;
    for (const Row& row : rows) {
        bytes[row.leaves] = fileOfItsKind(row.file);
        phone->addMedia(row.type, row.file, bytes[row.leaves], {{"A_NAME", "text", row.title}});
        types.insert(row.type);
    }
    startLibrary(sink, fixture);
    std::list<CKvID> categories;
    for (int type : types)
        categories.push_back(id({1, type}));
    ASSERT_EQ(DevBridge_CopyItems(categories, CKvID(2), CKvID(30)), 0u);
    const fs::path exported = exportOf(2, types, 31);
    std::list<std::wstring> files;
    for (const fs::path& file : filesIn(exported))
        files.push_back(file.wstring());
    EXPECT_EQ(files.size(), rows.size());
    EXPECT_EQ(DevBridge_ImportFiles(files, CKvID(3), CKvID(32)), 0u);
    OperationResult result;
    ASSERT_EQ(DevBridge_GetResult(&result, CKvID(32)), 0u);
    EXPECT_EQ(failedNames(result), std::list<std::wstring>{});

    for (const Row& row : rows) {
        SCOPED_TRACE(row.leaves);
        const std::string& content = bytes.at(row.leaves);
        // Stored on the pad under its title and the extension of its file.
        EXPECT_EQ(testsupport::readFileBytes(pad->categoryFolder(row.type) / "files" / row.leaves), content);
        EXPECT_NE(named(2, row.type, wide(row.title)), 0) << "the pad lists it under its title";
        const fs::path left = exported / DeviceFixture::typeFolder(row.type) / row.leaves;
        EXPECT_EQ(testsupport::readFileBytes(left), content);
        // Back on the spare device, in its category, with its extension:
        // a picture under its file's name, a song or video under its title.
        const std::string backAs = row.type == DT_Photo ? row.leaves : row.title;
        const int32_t back = named(3, row.type, wide(backAs));
        if (back == 0) {
            ADD_FAILURE() << "not back in its category";
            continue;
        }
        EXPECT_EQ(text(id({3, row.type, back}), L"EXTENSION"),
                  wide(fs::path(row.leaves).extension().string().substr(1)));
        EXPECT_EQ(testsupport::readFileBytes(spare->categoryFolder(row.type) / "files" / row.leaves), content);
    }
    for (int type : types)
        EXPECT_EQ(children(id({3, type})).size(), children(id({1, type})).size()) << type;
}

// Devices hold files that copies stored without an extension, under the
// item's title; an export writes each with the extension of its content,
// whatever the title holds, and an import takes it back where it was. A
// file whose bytes tell nothing leaves as it is and is named, not taken.
TEST_F(DevBridgeCopyRoundTrip, AnExportGivesFilesStoredWithoutExtensionTheExtensionOfTheirContent)
{
    struct Row
    {
        int type;
        std::string made; // a file of its kind, stored under the title alone
        std::vector<std::string> encoder; // songs made with these ffmpeg arguments instead
        std::string title;
        std::string leaves;
    };
    const std::vector<Row> rows = {
        {DT_MusicAllSong, "a.mp3", {}, "Tone 12", "Tone 12.mp3"},
        {DT_MusicAllSong, "b.mp3", {"-c:a", "libmp3lame", "-id3v2_version", "0"}, "Untagged", "Untagged.mp3"},
        {DT_MusicAllSong, "c.m4a", {}, "Mr. Smith", "Mr. Smith.m4a"},
        {DT_MusicAllSong, "d.wav", {}, "Take 3", "Take 3.wav"},
        {DT_MusicAllSong, "e.aiff", {}, "Studio", "Studio.aiff"},
        {DT_MusicAllSong, "f.flac", {}, "Lossless", "Lossless.flac"},
        {DT_MusicAllSong, "g.ogg", {}, "Vorbis", "Vorbis.ogg"},
        {DT_MusicAllSong, "h.aac", {}, "Radio", "Radio.aac"},
        {DT_Ringtone, "i.m4r", {}, "Chime", "Chime.m4a"},
        {DT_AudioBook, "j.m4b", {}, "Book 1", "Book 1.m4a"},
        {DT_VoiceMemo, "k.m4a", {}, "Memo 1", "Memo 1.m4a"},
        {DT_Movies, "l.mp4", {}, "Short Film", "Short Film.mp4"},
        {DT_Movies, "m.mov", {}, "Clip 2", "Clip 2.mov"},
        {DT_PodCast, "n.mp4", {}, "Episode 2", "Episode 2.mp4"},
        {DT_Photo, "o.jpg", {}, "Beach", "Beach.jpg"},
        {DT_Photo, "p.png", {}, "Sunset", "Sunset.png"},
        {DT_Photo, "q.gif", {}, "Wave", "Wave.gif"},
    };
    std::map<std::string, std::string> bytes;
    std::set<int> types;
    for (const Row& row : rows) {
        bytes[row.leaves] = fileOfItsKind(row.made, row.encoder);
        pad->addMedia(row.type, row.title, bytes[row.leaves]);
        types.insert(row.type);
    }
    // A HEIF picture, and bytes that are no file the library knows.
    const fs::path night = testsupport::makeTempDir("heic") / "night.heic";
    ASSERT_TRUE(testsupport::makeHeic(night, 64, 48));
    const std::string heic = testsupport::readFileBytes(night);
    pad->addMedia(DT_Photo, "Night", heic);
    pad->addMedia(DT_MusicAllSong, "Noise", std::string(300, 'z'));
    startLibrary(sink, fixture);
    // The pad tells what each holds, as its pages show it.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        const CKvID item = id({2, row.type, named(2, row.type, wide(row.title))});
        EXPECT_EQ(text(item, L"EXTENSION"), wide(fs::path(row.leaves).extension().string().substr(1)));
        EXPECT_EQ(number(item, L"A_MEDIATYPE") == MT_Video, row.type == DT_Movies);
    }
    const fs::path exported = exportOf(2, types, 33);
    std::list<std::wstring> files;
    for (const fs::path& file : filesIn(exported))
        files.push_back(file.wstring());
    EXPECT_EQ(files.size(), rows.size() + 2);
    EXPECT_EQ(testsupport::readFileBytes(exported / "Photos" / "Night.heic"), heic);
    EXPECT_EQ(testsupport::readFileBytes(exported / "Music" / "Noise"), std::string(300, 'z'));

    EXPECT_NE(DevBridge_ImportFiles(files, CKvID(3), CKvID(34)), 0u);
    OperationResult result;
    ASSERT_EQ(DevBridge_GetResult(&result, CKvID(34)), 0u);
    EXPECT_EQ(result.failedPerType, (std::map<int, std::list<std::wstring>>{{DT_None, {L"Noise"}}}))
        << "only the file of no known content is not taken";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.leaves);
        EXPECT_EQ(testsupport::readFileBytes(exported / DeviceFixture::typeFolder(row.type) / row.leaves),
                  bytes.at(row.leaves));
        // A picture under its file's name, a song or video under its title.
        const int32_t back = named(3, row.type, wide(row.type == DT_Photo ? row.leaves : row.title));
        if (back == 0) {
            ADD_FAILURE() << "not back in its category";
            continue;
        }
        EXPECT_EQ(testsupport::readFileBytes(spare->categoryFolder(row.type) / "files" / row.leaves),
                  bytes.at(row.leaves));
    }
}

// The pad has playlists and albums of the phone's names, one of them in
// another case; the phone holds a playlist twice under one name, as copies
// made them, both with the same song. A copy of the playlists and albums
// leaves each name once on the pad, holding what it held and what came.
TEST_F(DevBridgeCopyRoundTrip, ACopyEntersItemsIntoTheContainersOfTheSameName)
{
    const auto song = [&](FixtureDevice& device, const std::string& title) {
        return device.addMedia(DT_MusicAllSong, title + ".mp3", "song " + title, {{"A_NAME", "text", title}});
    };
    const auto photo = [&](FixtureDevice& device, const std::string& file) {
        return device.addMedia(DT_Photo, file, "photo " + file);
    };
    struct Container
    {
        int type;
        std::string name;
        std::vector<int32_t> members;
    };
    const int32_t run = song(*phone, "Run"), calm = song(*phone, "Calm"), sea = photo(*phone, "IMG_0101.jpg"),
                  cake = photo(*phone, "IMG_0102.jpg");
    const std::vector<Container> phoneHas = {
        {DT_Music, "Workout", {run}},  {DT_Music, "Workout", {run}},  {DT_Music, "Favourites", {calm}},
        {DT_Music, "Evening", {calm}}, {DT_Album, "Holidays", {sea}}, {DT_Album, "food", {cake}},
    };
    const int32_t lift = song(*pad, "Lift"), home = photo(*pad, "IMG_0201.jpg"), soup = photo(*pad, "IMG_0202.jpg");
    const std::vector<Container> padHas = {
        {DT_Music, "Workout", {lift}},
        {DT_Music, "Favourites", {}},
        {DT_Album, "Holidays", {home}},
        {DT_Album, "Food", {soup}},
    };
    for (auto& [device, containers] : {std::pair{phone, phoneHas}, std::pair{pad, padHas}}) {
        for (const Container& c : containers) {
            const int32_t key = device->addContainer(c.type, c.name);
            for (int32_t member : c.members)
                device->addEntry(c.type, key, c.type == DT_Album ? DT_Photo : DT_MusicAllSong, member);
        }
    }
    startLibrary(sink, fixture);
    ASSERT_EQ(DevBridge_CopyItems({id({1, DT_Music}), id({1, DT_Album})}, CKvID(2), CKvID(35)), 0u);

    // Name -> the names of its members, per container on the pad.
    const auto containersOf = [](int type) {
        std::multimap<std::wstring, std::multiset<std::wstring>> held;
        for (int32_t key : children(id({2, type}))) {
            std::multiset<std::wstring> members;
            for (int32_t entry : children(id({2, type, key})))
                members.insert(text(id({2, type, key, entry}), L"A_NAME"));
            held.emplace(text(id({2, type, key}), L"A_NAME"), members);
        }
        return held;
    };
    using Held = std::multimap<std::wstring, std::multiset<std::wstring>>;
    EXPECT_EQ(containersOf(DT_Music),
              (Held{{L"Workout", {L"Lift", L"Run"}}, {L"Favourites", {L"Calm"}}, {L"Evening", {L"Calm"}}}));
    EXPECT_EQ(containersOf(DT_Album),
              (Held{{L"Holidays", {L"IMG_0201.jpg", L"IMG_0101.jpg"}}, {L"Food", {L"IMG_0202.jpg", L"IMG_0102.jpg"}}}));
    EXPECT_EQ(children(id({2, DT_MusicAllSong})).size(), 3u) << "each song once";
    EXPECT_EQ(children(id({2, DT_Photo})).size(), 4u) << "each photo once";
}

// Playlist names a person reads as one (another normal form, another case,
// characters that show nothing) are one on the pad: a copy enters the songs
// into the pad's playlist of that name. Names that read otherwise make
// playlists of their own.
TEST_F(DevBridgeCopyRoundTrip, ACopyEntersItemsIntoThePlaylistOfANameReadAsTheSame)
{
    struct Row
    {
        std::string phoneName;
        std::string padName; // "" when the pad has no playlist for it
        std::wstring onThePad; // the name of the playlist the song is in afterwards
    };
    const std::vector<Row> rows = {
        {"Cafe\xCC\x81", "Caf\xC3\xA9", L"Caf\u00E9"}, // decomposed beside composed
        {"Mi\xE2\x80\x8Bx", "Mix", L"Mix"}, // a zero-width space
        {"STRASSE",
         "Stra\xC3\x9F"
         "e",
         L"Stra\u00DFe"}, // full case folding
        {"\xC4\xB0stanbul", "istanbul", L"istanbul"}, // capital I with dot above
        {"Cafe", "", L"Cafe"}, // no accent: a name of its own
    };
    std::multimap<std::wstring, std::wstring> expected; // playlist -> song
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const std::string title = "Song " + std::to_string(i);
        const int32_t song = phone->addMedia(DT_MusicAllSong, title + ".mp3", "song " + title,
                                             {{"A_NAME", "text", title}});
        phone->addEntry(DT_Music, phone->addContainer(DT_Music, row.phoneName), DT_MusicAllSong, song);
        if (!row.padName.empty())
            pad->addContainer(DT_Music, row.padName);
        expected.emplace(row.onThePad, wide(title));
    }
    startLibrary(sink, fixture);
    ASSERT_EQ(DevBridge_CopyItems({id({1, DT_Music})}, CKvID(2), CKvID(36)), 0u);

    std::multimap<std::wstring, std::wstring> held;
    for (int32_t key : children(id({2, DT_Music}))) {
        const std::wstring name = text(id({2, DT_Music, key}), L"A_NAME");
        const std::vector<int32_t> entries = children(id({2, DT_Music, key}));
        EXPECT_EQ(entries.size(), 1u) << QString::fromStdWString(name).toStdString();
        for (int32_t entry : entries)
            held.emplace(name, text(id({2, DT_Music, key, entry}), L"A_NAME"));
    }
    EXPECT_EQ(held, expected);
}

// An export names each file with an extension its category takes, or with
// none: a picture among the songs, a song among the photos leave without
// the extension of their bytes, which would file them into another
// category on their way back; they are refused by name instead. Every dot
// of a title but that of its extension stays in the name.
TEST_F(DevBridgeCopyRoundTrip, AnExportGivesOnlyExtensionsOfTheItemsCategory)
{
    struct Row
    {
        int type;
        std::string stored; // the file the device holds
        std::string made; // a file of its kind, or "" for bytes of no known kind
        std::string title; // "" for the file's name
        std::string leaves;
        bool back; // taken back into its category; else refused by name
    };
    const std::vector<Row> rows = {
        {DT_MusicAllSong, "s1", "a.jpg", "x", "x", false},
        {DT_Photo, "p1", "b.mp3", "y", "y", false},
        {DT_MusicAllSong, "z.jpg", "c.jpg", "", "z", false},
        {DT_MusicAllSong, "s2", "d.mp3", ".bashrc", "bashrc.mp3", true},
        {DT_MusicAllSong, "s3", "", ".bashrc", "bashrc", false},
        {DT_MusicAllSong, "s4", "e.mp3", "Song.MP3", "Song.MP3", true},
        {DT_MusicAllSong, "s5", "f.mp4", "Film", "Film.m4a", true}, // an MPEG-4 file read as audio
        {DT_Photo, "p2", "g.mp4", "Clip", "Clip.mp4", true},
        {DT_Photo, "p3", "h.png", "...", "Untitled.png", true},
    };
    std::set<int> types;
    for (const Row& row : rows) {
        const std::string bytes = row.made.empty() ? std::string(300, 'z') : fileOfItsKind(row.made);
        std::vector<testsupport::FixtureAttr> attrs;
        if (!row.title.empty())
            attrs.push_back({"A_NAME", "text", row.title});
        pad->addMedia(row.type, row.stored, bytes, attrs);
        types.insert(row.type);
    }
    startLibrary(sink, fixture);
    const fs::path exported = exportOf(2, types, 37);
    std::list<std::wstring> files;
    std::multiset<std::string> names;
    for (const fs::path& file : filesIn(exported)) {
        files.push_back(file.wstring());
        names.insert(file.lexically_relative(exported).string());
    }
    std::multiset<std::string> expected;
    std::list<std::wstring> refused;
    for (const Row& row : rows) {
        expected.insert(DeviceFixture::typeFolder(row.type) + "/" + row.leaves);
        if (!row.back)
            refused.push_back(wide(row.leaves));
    }
    EXPECT_EQ(names, expected);

    EXPECT_NE(DevBridge_ImportFiles(files, CKvID(3), CKvID(38)), 0u);
    OperationResult result;
    ASSERT_EQ(DevBridge_GetResult(&result, CKvID(38)), 0u);
    ASSERT_EQ(result.failedPerType.size(), 1u);
    std::list<std::wstring> failed = result.failedPerType.begin()->second;
    failed.sort();
    refused.sort();
    EXPECT_EQ(failed, refused) << "refused by name, never filed elsewhere";
    // Back under the file's name, a song's or a video's without its extension.
    for (const Row& row : rows)
        if (row.back) {
            const std::string name = row.type == DT_Photo ? row.leaves : fs::path(row.leaves).stem().string();
            EXPECT_NE(named(3, row.type, wide(name)), 0) << row.leaves;
        }
    EXPECT_EQ(children(id({3, DT_MusicAllSong})).size() + children(id({3, DT_Photo})).size(),
              static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), [](const Row& r) { return r.back; })));
}
