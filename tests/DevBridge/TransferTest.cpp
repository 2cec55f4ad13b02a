// Import, export and copy: progress, results, cancel and unplug in the
// middle, full storage, and that nothing half-written is left behind.

#include "BridgeTestSupport.h"
#include "DataType.h"
#include "ItunesUtil/KvItunesRunEnvConfig.h"
#include "Status.h"
#include "support/ChildProcess.h"
#include "support/ExportFolderCases.h"
#include "support/FakeTools.h"
#include "support/MediaFiles.h"
#include "support/RefusingFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace devbridgetests;
using testsupport::DeviceFixture;
using testsupport::FixtureDevice;
namespace fs = std::filesystem;

namespace {

// Typed as 64 bits, so products such as 5 * kMiB (5242880) match the width of the byte counts they
// are compared with.
constexpr int64_t kMiB = 1 << 20;

// GoogleTest builds a fresh object for each test, so devices, events and the PC folder are not
// shared between tests. A test may still add items or faults to the devices before startLibrary;
// it then starts a transfer under an operation id it picks and asks for progress, result or cancel
// with that same id.
class DevBridgeTransfers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The numbers 1 and 2 become the first part of the ids the tests build: id({1, 13, photo})
        // is a photo on the phone, CKvID(2) is the whole pad. Both pointers are kept, so adding
        // the second device must not move the first.
        phone = &fixture.addDevice("phone", 1);
        pad = &fixture.addDevice("pad", 2, "Test iPad");
        // Sizes and fill bytes differ on purpose of the checks below: with 5000 and 6000 bytes a
        // limit of 7000 falls 2000 bytes into the second photo, and swapped contents would show.
        photo = phone->addMedia(13, "IMG_0001.jpg", testsupport::photoBytes(5000, 'p'));
        photo2 = phone->addMedia(13, "IMG_0002.jpg", testsupport::photoBytes(6000, 'q'));
        // The song lives in category 0 and the playlist in category 3 merely refers to it.
        // Category 0 therefore starts with one item, which is why importing a single song makes
        // later tests expect two.
        song = phone->addMedia(0, "Song.mp3", testsupport::songBytes(4000, 's'));
        playlist = phone->addContainer(3, "Mix");
        phone->addEntry(3, playlist, 0, song);
        contact = phone->addContact("Ann", "Example", {"+49 30 1"});
        note = phone->addRecord(26, {{"SUBJECT", "text", "Shopping"}, {"CONTENT", "text", "Milk"}});
        pc = testsupport::makeTempDir("pc");
    }
    // Runs before the members are destroyed, so the library is shut down while the sink and the
    // device folders it was started with still exist.
    void TearDown() override { DevBridge_Uninit(); }

    // A PC file of about that many bytes: a song or a photo that reads as
    // one where its extension names one.
    std::wstring pcFile(const std::string& name, std::size_t bytes)
    {
        // The file is written at once, under the PC folder, and an equal name in the same test
        // means the same path. Calls can thus stand directly in the argument list of an import.
        testsupport::writeFileBytes(pc / name, testsupport::mediaBytes(name, bytes, 'x'));
        return (pc / name).wstring();
    }

    // Declared ahead of the other members and so destroyed last; phone and pad point at devices it
    // holds and do not own them.
    DeviceFixture fixture;
    FixtureDevice* phone = nullptr;
    FixtureDevice* pad = nullptr;
    RecordingSink sink;
    fs::path pc;
    // Keys of the items made in SetUp, used as the last part of an id. They belong to the phone; a
    // copy on the pad is looked up through the pad's own children.
    int32_t photo = 0, photo2 = 0, song = 0, playlist = 0, contact = 0, note = 0;
};

} // namespace

// Imports onto the whole device, CKvID(1), so the library has to choose a category for each file,
// and mixes good files with bad ones to check that the bad ones do not stop the rest.
TEST_F(DevBridgeTransfers, ImportSortsFilesIntoCategoriesAndReportsFailures)
{
    startLibrary(sink, fixture);
    // Two files can be stored, one has an extension that is not accepted, and missing.mp3 is a
    // path that was not written to disk.
    const std::list<std::wstring> files = {pcFile("holiday.jpg", 3000), pcFile("tune.mp3", 2000),
                                           pcFile("notes.xyz", 10), (pc / "missing.mp3").wstring()};
    const DevBridgeStatus status = DevBridge_ImportFiles(files, CKvID(1), CKvID(5683));
    EXPECT_NE(status, 0u) << "failed items make the status non-zero";
    OperationResult result;
    ASSERT_EQ(DevBridge_GetResult(&result, CKvID(5683)), 0u);
    // Maps a category to the number of items stored there: tune.mp3 in 0 and holiday.jpg in 17.
    // The refused files add no entry.
    EXPECT_EQ(result.countPerType, (std::map<int, int>{{0, 1}, {17, 1}}));
    EXPECT_EQ(failedNames(result), (std::list<std::wstring>{L"notes.xyz", L"missing.mp3"}));
    const TaskProgressRecord record = progress(5683);
    EXPECT_EQ(record.finished, 1);
    EXPECT_EQ(record.failed, 2);
    // The two refused files are counted in failed and left out of itemCount. The byte totals
    // agree: 3000 + 2000 = 5000, without the 10 bytes of notes.xyz.
    EXPECT_EQ(record.itemCount, 2);
    EXPECT_EQ(record.done, 5000);
    EXPECT_EQ(record.total, 5000);

    const auto library = children(id({1, 17}));
    ASSERT_EQ(library.size(), 1u);
    EXPECT_EQ(text(id({1, 17, library[0]}), L"A_NAME"), L"holiday.jpg");
    EXPECT_EQ(number(id({1, 17, library[0]}), L"A_SZIE"), 3000);
    // The song from SetUp and tune.mp3.
    EXPECT_EQ(children(id({1, 0})).size(), 2u);
    EXPECT_TRUE(partialFiles(phone->folder()).empty());
    // The composite id of a result page finds the same operation.
    OperationResult again;
    ASSERT_EQ(DevBridge_GetResult(&again, id({1, 17, 5683})), 0u);
    EXPECT_EQ(again.countPerType, result.countPerType);
}

// Whatever lands on a whole device goes to a category the program has a page
// for; a picture imported into an album is one of the photos as well.
TEST_F(DevBridgeTransfers, ImportedPicturesAndVideosAreFiledWhereThePagesListThem)
{
    // Category 11 holds albums, which are containers like the playlists of category 3: their
    // children are entries that refer to items kept elsewhere.
    const int32_t album = phone->addContainer(11, "Trips");
    startLibrary(sink, fixture);
    ASSERT_EQ(DevBridge_ImportFiles({pcFile("beach.png", 300), pcFile("clip.mp4", 200), pcFile("film.mov", 100)},
                                    CKvID(1), CKvID(20)),
              0u);
    // Here the destination is a container, so one file has to produce two things: the photo in
    // category 17 and an entry in the album.
    ASSERT_EQ(DevBridge_ImportFiles({pcFile("summit.jpg", 400)}, id({1, 11, album}), CKvID(21)), 0u);

    std::vector<std::wstring> photos;
    for (int32_t key : children(id({1, 17})))
        photos.push_back(text(id({1, 17, key}), L"A_NAME"));
    // Compared in order, so the picture imported first must also be listed first.
    EXPECT_EQ(photos, (std::vector<std::wstring>{L"beach.png", L"summit.jpg"}));
    EXPECT_EQ(children(id({1, 5})).size(), 2u) << "videos are movies";
    // Neither of these categories may receive a file when the destination is the whole device or
    // an album; the tests that name 6 or 12 as destination do store there.
    for (int hidden : {6, 12})
        EXPECT_TRUE(children(id({1, hidden})).empty()) << hidden;
    const auto entries = children(id({1, 11, album}));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(text(id({1, 11, album, entries[0]}), L"A_NAME"), L"summit.jpg") << "the album's entry is the photo";
}

// A song imported into a playlist must appear twice: as an item of category 0 and as an entry of
// the playlist.
TEST_F(DevBridgeTransfers, ImportIntoAPlaylistAddsTheSongAndTheEntry)
{
    startLibrary(sink, fixture);
    ASSERT_EQ(DevBridge_ImportFiles({pcFile("new.mp3", 100)}, id({1, 3, playlist}), CKvID(1)), 0u);
    EXPECT_EQ(children(id({1, 0})).size(), 2u);
    const auto entries = children(id({1, 3, playlist}));
    ASSERT_EQ(entries.size(), 2u);
    // The existing entry keeps its place and the new one is appended, hence index 1. The listed
    // name of a song has no extension, unlike that of a photo.
    EXPECT_EQ(text(id({1, 3, playlist, entries[1]}), L"A_NAME"), L"new");
}

// A skipped video makes the status non-zero, yet the MP4 beside it is still imported.
TEST_F(DevBridgeTransfers, ImportOfVideosThatNeedTranscodingIsSkippedWhenTranscodingIsOff)
{
    startLibrary(sink, fixture);
    // Must follow startLibrary and precede the import; with TranscodeBestQuality an AVI file is
    // converted instead, as a later test shows.
    DevBridge_SetTranscodeMode(TranscodeSkip);
    const DevBridgeStatus status = DevBridge_ImportFiles({pcFile("clip.avi", 100), pcFile("ok.mp4", 100)}, id({1, 6}),
                                                         CKvID(2));
    // The code is taken out of the status with statusCode, since the full status value may carry
    // more than the code.
    EXPECT_EQ(statusCode(status), 17u);
    EXPECT_EQ(children(id({1, 6})).size(), 1u);
}

// Songs, tones and videos arrive with their length, read from the file, and
// with the date of their PC file: also those converted on import (a WMA song
// to MP3, an AVI video to MP4), whose files the conversion made just now.
TEST_F(DevBridgeTransfers, ImportedSongsTonesAndVideosKeepTheirLengthAndTheirFilesDate)
{
    // One row per file: what is imported, into which category, and what the device must list for
    // it afterwards. The first two rows are stored as they are, the last two go through a
    // conversion.
    struct Case
    {
        const char* file;
        int type;
        double seconds;
        const wchar_t* listed; // the name, without the extension (the files hold no title)
        // In seconds since the epoch, years before the test runs, so a date taken from a freshly
        // written file could not match it.
        time_t date; // of the PC file
    };
    const Case cases[] = {
        {"clip.mp4", DT_Movies, 2.0, L"clip", 1300000000},
        {"Bell.m4r", DT_Ringtone, 3.0, L"Bell", 1310000000},
        {"old song.wma", DT_MusicAllSong, 3.0, L"old song", 1320000000},
        {"old clip.avi", DT_Movies, 2.0, L"old clip", 1330000000},
    };
    // Real media is needed here, because the expected length is read out of the file. The
    // durations passed to these four calls must stay equal to the seconds in the table.
    ASSERT_TRUE(testsupport::makeVideo(pc / "clip.mp4", 160, 120, 2.0));
    ASSERT_TRUE(testsupport::makeAudio(pc / "Bell.m4r", 3.0, {"-c:a", "aac", "-f", "ipod"}));
    ASSERT_TRUE(testsupport::makeAudio(pc / "old song.wma", 3.0, {"-c:a", "wmav2", "-f", "asf"}));
    ASSERT_TRUE(testsupport::makeVideo(pc / "old clip.avi", 160, 120, 2.0, {"-c:v", "mjpeg"}));
    startLibrary(sink, fixture);
    int32_t op = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // utimensat takes the access time first and the modification time second. UTIME_OMIT
        // leaves the access time alone, so just the modification time is set to the date of the
        // row.
        const struct timespec times[2] = {{0, UTIME_OMIT}, {c.date, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (pc / c.file).c_str(), times, 0), 0);
        // The increment comes first, so the four imports use the operation ids 31 to 34 and their
        // results stay apart.
        ASSERT_EQ(DevBridge_ImportFiles({(pc / c.file).wstring()}, id({1, c.type}), CKvID(++op)), 0u);
        // Stays an id that is no item unless a listed name matches, which the assertion after the
        // loop turns into a clear failure. The search by name is needed because categories already
        // hold items, such as the song from SetUp.
        CKvID item;
        for (int32_t key : children(id({1, c.type})))
            if (text(id({1, c.type, key}), L"A_NAME") == c.listed)
                item = id({1, c.type, key});
        ASSERT_TRUE(item.isItem()) << "not stored under its name";
        // The attribute is in milliseconds: 2.0 seconds must be listed as a value from 1850 to
        // 2150.
        EXPECT_NEAR(number(item, L"ATT_TRACKLENGTH"), c.seconds * 1000, 150);
        EXPECT_EQ(number(item, L"A_CTIME"), c.date) << "the date of the PC file";
    }
}

// Covers the three kinds of selection in one call: a whole category, single records, and a
// container, whose song is what gets written.
TEST_F(DevBridgeTransfers, ExportWritesItemsAndRecordsIntoTheDatedExportFolder)
{
    startLibrary(sink, fixture);
    const fs::path target = testsupport::makeTempDir("export");
    ASSERT_EQ(DevBridge_ExportItems({id({1, 13}), id({1, 29, contact}), id({1, 26, note}), id({1, 3, playlist})},
                                    target.wstring().c_str(), CKvID(9778)),
              0u);
    const auto entries = filesIn(target);
    // Goes up from Camera Roll/IMG_0001.jpg by two levels to reach the dated folder. This relies
    // on the first path in the list lying exactly one folder deep inside it.
    const fs::path folder = entries[0].parent_path().parent_path();
    // Searching backwards from position 0 can match nowhere but at the start, so this is a test
    // for a prefix. The digits 20 begin the year; the rest of the date is left open.
    EXPECT_EQ(folder.filename().string().rfind("Exported by Tessarin 20", 0), 0u);
    std::vector<fs::path> written;
    for (const fs::path& entry : entries)
        written.push_back(fs::relative(entry, folder));
    // The order is part of the check. A contact and a note do not become files of their own name:
    // they are put on one page per category, with the pictures of the page in an Image folder
    // beside it.
    EXPECT_EQ(written,
              (std::vector<fs::path>{"Camera Roll/IMG_0001.jpg", "Camera Roll/IMG_0002.jpg", "Contacts/Image/logo.dat",
                                     "Contacts/Image/photo.dat", "Contacts/contact.html", "Music/Song.mp3",
                                     "Notes/Image/logo.dat", "Notes/notes.html"}));
    EXPECT_EQ(testsupport::readFileBytes(folder / "Camera Roll" / "IMG_0002.jpg"), testsupport::photoBytes(6000, 'q'));
    EXPECT_EQ(testsupport::readFileBytes(folder / "Music" / "Song.mp3"), testsupport::songBytes(4000, 's'));
    EXPECT_NE(testsupport::readFileBytes(folder / "Contacts" / "contact.html")
                  .find("<tr><td class=\"first-td\">home</td><td class=\"second-td\">+49 30 1</td></tr>"),
              std::string::npos);
    EXPECT_NE(testsupport::readFileBytes(folder / "Notes" / "notes.html").find("<td>Milk</td>"), std::string::npos);
    EXPECT_NE(testsupport::readFileBytes(folder / "Notes" / "notes.html").find("<h1>Test iPhone Notes</h1>"),
              std::string::npos)
        << "pages are headed with the device's name";
    OperationResult result;
    ASSERT_EQ(DevBridge_GetResult(&result, CKvID(9778)), 0u);
    // The playlist is counted as the one song it holds, under category 0; there is no entry for
    // category 3.
    EXPECT_EQ(result.countPerType, (std::map<int, int>{{0, 1}, {13, 2}, {26, 1}, {29, 1}}));

    ASSERT_EQ(DevBridge_ExportItems({id({1, 13, photo})}, target.wstring().c_str(), CKvID(9779)), 0u);
    EXPECT_TRUE(fs::exists(fs::path(folder.string() + "(1)") / "Camera Roll" / "IMG_0001.jpg"))
        << "a second export gets the next numbered folder";
}

// Exported files carry the extension of what they hold, and the export put
// onto a whole device brings every item back into its own category.
TEST_F(DevBridgeTransfers, AnExportRestoresEveryItemIntoItsCategory)
{
    // What the device calls each item. All but the photo have no extension in their name, so the
    // export has to add the one of the stored file.
    const std::vector<std::pair<int, std::string>> named = {{0, "Tone 1"},     {1, "Chime"},      {4, "Memo 1"},
                                                            {5, "Short Film"}, {24, "Episode 1"}, {17, "IMG_0001.JPG"}};
    // The file that really lies on the device for each category. For category 0 its name,
    // track1.mp3, has nothing in common with the listed name, Tone 1.
    const std::map<int, std::string> stored = {{0, "track1.mp3"},     {1, "Chime.m4r"},      {4, "Memo 1.m4a"},
                                               {5, "Short Film.mp4"}, {24, "Episode 1.mp3"}, {17, "IMG_0001.JPG"}};
    std::list<CKvID> everything;
    for (const auto& [type, name] : named) {
        // Size and fill byte both depend on the category, for example 124 bytes of 'y' for 24, so
        // an item restored into the wrong category shows up as different contents.
        phone->addMedia(type, stored.at(type), testsupport::mediaBytes(stored.at(type), 100 + type, 'a' + type),
                        {{"A_NAME", "text", name}});
        everything.push_back(id({1, type}));
    }
    // Not added to the selection, so no voice mail may turn up among the exported names below.
    phone->addMedia(27, "voicemail1.m4a", std::string(50, 'v'), {{"A_NAME", "text", "Voicemail"}});
    startLibrary(sink, fixture);
    const fs::path target = testsupport::makeTempDir("export");
    ASSERT_EQ(DevBridge_ExportItems(everything, target.wstring().c_str(), CKvID(22)), 0u);

    std::list<std::wstring> exported;
    std::set<std::string> names;
    for (const fs::path& file : filesIn(target)) {
        exported.push_back(file.wstring());
        // Keeps the last folder and the file name and drops the dated folder, whose name changes
        // from day to day.
        names.insert(file.parent_path().filename().string() + "/" + file.filename().string());
    }
    // Episode 1.mp3 and Tone 1.mp3 share an extension but must return to different categories, 24
    // and 0, so the extension by itself cannot decide where a file goes.
    EXPECT_EQ(names, (std::set<std::string>{"Music/Song.mp3", "Music/Tone 1.mp3", "Ringtones/Chime.m4r",
                                            "Voice Memos/Memo 1.m4a", "Movies/Short Film.mp4", "Podcasts/Episode 1.mp3",
                                            "Photos/IMG_0001.JPG"}));
    // A voice mail of an export cannot go back: it is named, not filed as a song.
    testsupport::writeFileBytes(target / "Voicemail" / "Voicemail.m4a", std::string(50, 'v'));
    exported.push_back((target / "Voicemail" / "Voicemail.m4a").wstring());

    // The destination is the whole pad. The status is non-zero because of the voice mail; the
    // other files must have been stored all the same.
    EXPECT_NE(DevBridge_ImportFiles(exported, CKvID(2), CKvID(23)), 0u);
    OperationResult result;
    ASSERT_EQ(DevBridge_GetResult(&result, CKvID(23)), 0u);
    EXPECT_EQ(failedNames(result), (std::list<std::wstring>{L"Voicemail.m4a"}));
    for (const auto& [type, name] : named) {
        SCOPED_TRACE(type);
        const fs::path files = pad->categoryFolder(type) / "files";
        // The comparison is about what the files hold, because their names need not agree: the
        // phone keeps Tone 1 as track1.mp3. For category 0 the song from SetUp is part of both
        // sides.
        EXPECT_EQ(contentsOf(files), contentsOf(phone->categoryFolder(type) / "files"));
        // The table of the pad and its folder must agree, so that no file lies there unlisted and
        // no item is listed without its file.
        EXPECT_EQ(children(id({2, type})).size(), filesIn(files).size());
    }
    EXPECT_TRUE(filesIn(pad->categoryFolder(27)).empty());
}

// Separates two kinds of failure: a target folder that is refused outright, and single items that
// fail while the rest of the export goes on.
TEST_F(DevBridgeTransfers, ExportRefusesBadFoldersAndReportsUnreadableItems)
{
    // The fault names an item as category/key, so it makes just IMG_0001.jpg unreadable and leaves
    // its neighbour alone.
    phone->set("Faults", "UnreadableItems", "13/" + std::to_string(photo));
    startLibrary(sink, fixture);
    // The cast gives all three elements the type const wchar_t*; with a bare nullptr the type of
    // the list could not be deduced.
    for (const wchar_t* bad : {static_cast<const wchar_t*>(nullptr), L"", L"relative/folder"})
        EXPECT_NE(DevBridge_ExportItems({id({1, 13})}, bad, CKvID(3)), 0u);
    const fs::path target = testsupport::makeTempDir("export");
    // 4711 is a key that no item of the fixture has been given, next to a category that does
    // exist.
    EXPECT_NE(DevBridge_ExportItems({id({1, 13}), id({1, 13, 4711})}, target.wstring().c_str(), CKvID(4)), 0u);
    OperationResult result;
    ASSERT_EQ(DevBridge_GetResult(&result, CKvID(4)), 0u);
    EXPECT_EQ(result.countPerType, (std::map<int, int>{{13, 1}}));
    // The unknown item comes first in the list although it was selected last; the unreadable photo
    // follows it.
    EXPECT_EQ(failedNames(result), (std::list<std::wstring>{L"(unknown item)", L"IMG_0001.jpg"}));
    EXPECT_EQ(filesIn(target).size(), 1u);
}

// Stops an import inside its second file and checks all three outcomes: a finished item stays, a
// half-written one goes, and one not begun is reported as cancelled too.
TEST_F(DevBridgeTransfers, CancelInTheMiddleOfAnImportLeavesNoPartialItem)
{
    startLibrary(sink, fixture);
    const std::list<std::wstring> files = {pcFile("a.mp3", 3 * kMiB), pcFile("b.mp3", 3 * kMiB),
                                           pcFile("c.mp3", 3 * kMiB)};
    // With files of 3 MiB, 5 MiB is all of a.mp3 plus 2 MiB of b.mp3. The pause must be set before
    // the import starts, or the bytes could run past it.
    devbridgetest::pauseTransfersAfter(5 * kMiB);
    // The import blocks its caller, so it gets a thread of its own; std::launch::async makes sure
    // it starts now and not at get().
    auto copy = std::async(std::launch::async, [&] { return DevBridge_ImportFiles(files, id({1, 0}), CKvID(6001)); });
    waitForBytes(6001, 5 * kMiB);
    // The copy blocks; progress still answers at once.
    const TaskProgressRecord during = progress(6001);
    EXPECT_EQ(during.finished, 0);
    EXPECT_EQ(during.phase, 0);
    // Counted from zero: index 1 is the second file.
    EXPECT_EQ(during.itemIndex, 1);
    EXPECT_EQ(std::u16string(during.name), u"b.mp3");
    EXPECT_EQ(DevBridge_Cancel(CKvID(6001)), 0u);
    // Waits for the import before resumeTransfers is called, so the cancel itself has to end the
    // held transfer. The resume afterwards clears the pause.
    EXPECT_EQ(copy.get(), 2u) << "a cancelled copy answers 2";
    devbridgetest::resumeTransfers();

    EXPECT_TRUE(partialFiles(phone->folder()).empty());
    OperationResult result;
    ASSERT_EQ(DevBridge_GetResult(&result, CKvID(6001)), 0u);
    EXPECT_EQ(result.countPerType, (std::map<int, int>{{0, 1}}));
    // c.mp3 was not begun, yet it counts as failed, so stored and failed files together account
    // for the whole request.
    EXPECT_EQ(failedNames(result), (std::list<std::wstring>{L"b.mp3", L"c.mp3"}));
    EXPECT_EQ(failedReasons(result), (std::map<std::wstring, FailReason>{{L"b.mp3", FailReason::Cancelled},
                                                                         {L"c.mp3", FailReason::Cancelled}}));
    EXPECT_EQ(filesIn(phone->categoryFolder(0) / "files").size(), 2u) << "the song of the fixture and a.mp3";
    EXPECT_EQ(children(id({1, 0})).size(), 2u);
    EXPECT_EQ(progress(6001).finished, 1);
}

// The counterpart of the cancelled import, with the PC folder as the side that must be left
// without half-written files.
TEST_F(DevBridgeTransfers, CancelInTheMiddleOfAnExportLeavesNoPartialFile)
{
    phone->addMedia(13, "big.jpg", std::string(4 * kMiB, 'b'));
    startLibrary(sink, fixture);
    const fs::path target = testsupport::makeTempDir("export");
    // The two photos from SetUp make 11000 bytes, far below 1 MiB, so the pause falls inside
    // big.jpg after both have been written.
    devbridgetest::pauseTransfersAfter(kMiB);
    auto copy = std::async(std::launch::async, [&] {
        return DevBridge_ExportItems({id({1, 13})}, target.wstring().c_str(), CKvID(6002));
    });
    waitForBytes(6002, kMiB);
    EXPECT_EQ(DevBridge_Cancel(CKvID(6002)), 0u);
    EXPECT_EQ(copy.get(), 2u);
    devbridgetest::resumeTransfers();
    EXPECT_TRUE(partialFiles(target).empty());
    const auto written = filesIn(target);
    ASSERT_EQ(written.size(), 2u);
    for (const fs::path& f : written)
        EXPECT_NE(f.filename(), "big.jpg");
    OperationResult result;
    ASSERT_EQ(DevBridge_GetResult(&result, CKvID(6002)), 0u);
    // No half of big.jpg remains and its name is reported, while the two finished photos stay in
    // the export.
    EXPECT_EQ(failedNames(result), (std::list<std::wstring>{L"big.jpg"}));
}

// The device goes by itself, through a fault that counts bytes, so the import needs neither a
// pause nor a second thread.
TEST_F(DevBridgeTransfers, UnplugInTheMiddleOfAnImportKeepsTheFinishedItemsOnly)
{
    // 1.5 MiB is all of a.jpg and half of b.jpg.
    phone->set("Faults", "UnplugAfterBytes", std::to_string(kMiB + kMiB / 2));
    startLibrary(sink, fixture);
    const std::list<std::wstring> files = {pcFile("a.jpg", kMiB), pcFile("b.jpg", kMiB), pcFile("c.jpg", kMiB)};
    const DevBridgeStatus status = DevBridge_ImportFiles(files, id({1, 12}), CKvID(7));
    EXPECT_NE(status, 0u);
    // 2 is the answer of a cancelled transfer; a lost device has to be told apart from it.
    EXPECT_NE(status, 2u);
    OperationResult result;
    ASSERT_EQ(DevBridge_GetResult(&result, CKvID(7)), 0u);
    EXPECT_EQ(result.countPerType, (std::map<int, int>{{12, 1}}));
    EXPECT_EQ(failedNames(result), (std::list<std::wstring>{L"b.jpg", L"c.jpg"}));
    EXPECT_EQ(failedReasons(result), (std::map<std::wstring, FailReason>{{L"b.jpg", FailReason::DeviceLost},
                                                                         {L"c.jpg", FailReason::DeviceLost}}));
    // Lets the library deliver its pending events, so that the offline event is in the sink before
    // it is looked for.
    devbridgetest::stepEvents();
    ASSERT_EQ(sink.events().size(), 5u);
    EXPECT_EQ(sink.events().back().event, DevOffLine);
    EXPECT_TRUE(partialFiles(phone->folder()).empty());
    EXPECT_EQ(filesIn(phone->categoryFolder(12) / "files").size(), 1u);
    // Plugged in again, the device holds what was finished.
    phone->set("Faults", "UnplugAfterBytes", "0");
    // The fault has been set back to 0 before this, so the device can stay connected. The events
    // are then stepped once more, so the library knows of the device again before its items are
    // listed.
    phone->setConnected(true);
    devbridgetest::stepEvents();
    EXPECT_EQ(children(id({1, 12})).size(), 1u);
}

// The files are written on the PC here, so a loss of the source must clean up in the export
// folder.
TEST_F(DevBridgeTransfers, UnplugInTheMiddleOfAnExportFailsTheRest)
{
    // The first photo takes 5000 bytes and is complete; the device goes 2000 bytes into the second
    // one.
    phone->set("Faults", "UnplugAfterBytes", "7000");
    startLibrary(sink, fixture);
    const fs::path target = testsupport::makeTempDir("export");
    EXPECT_NE(DevBridge_ExportItems({id({1, 13})}, target.wstring().c_str(), CKvID(8)), 0u);
    OperationResult result;
    ASSERT_EQ(DevBridge_GetResult(&result, CKvID(8)), 0u);
    EXPECT_EQ(result.countPerType, (std::map<int, int>{{13, 1}}));
    EXPECT_EQ(failedNames(result), (std::list<std::wstring>{L"IMG_0002.jpg"}));
    EXPECT_EQ(failedReasons(result), (std::map<std::wstring, FailReason>{{L"IMG_0002.jpg", FailReason::DeviceLost}}));
    EXPECT_TRUE(partialFiles(target).empty());
    EXPECT_EQ(filesIn(target).size(), 1u);
}

// Space is judged file by file, against what the files stored before it have left.
TEST_F(DevBridgeTransfers, AFullDeviceRefusesWhatDoesNotFit)
{
    // Of 1500 bytes a.jpg takes 1000 and leaves 500. b.jpg needs 1000 and is refused without using
    // up anything, then c.jpg takes 100, which leaves the 400 checked below.
    phone->set("Device", "AmountDataAvailable", "1500");
    startLibrary(sink, fixture);
    const DevBridgeStatus status = DevBridge_ImportFiles(
        {pcFile("a.jpg", 1000), pcFile("b.jpg", 1000), pcFile("c.jpg", 100)}, id({1, 12}), CKvID(9));
    EXPECT_NE(status, 0u);
    OperationResult result;
    ASSERT_EQ(DevBridge_GetResult(&result, CKvID(9)), 0u);
    EXPECT_EQ(result.countPerType, (std::map<int, int>{{12, 2}})) << "what fits after the refused one goes on";
    EXPECT_EQ(failedNames(result), (std::list<std::wstring>{L"b.jpg"}));
    EXPECT_EQ(number(CKvID(1), L"AmountDataAvailable"), 400);
    EXPECT_TRUE(partialFiles(phone->folder()).empty());
}

// An item is listed only once its file is on the disk: when the files
// cannot be flushed, the transfer fails and the destination's table names
// none of them, whether they came from the PC or from another device.
TEST_F(DevBridgeTransfers, FilesThatCannotBeFlushedAreNotListed)
{
    startLibrary(sink, fixture);
    // One row per way of getting files onto a device, so that import and copy pass through the
    // same checks.
    const struct
    {
        const char* transfer;
        FixtureDevice* destination;
        // An import onto the whole device picks the photo category, while a copy keeps the
        // category 13 of its source.
        int category; // where the destination files what it is handed
        std::vector<std::string> names; // of the files stored
        // Kept as a function because the transfer must run later, inside the loop, once flushing
        // is being refused.
        std::function<DevBridgeStatus()> run;
    } rows[] = {
        {"import",
         phone,
         DT_Photo,
         {"a.jpg", "b.jpg"},
         [&] {
             return DevBridge_ImportFiles({pcFile("a.jpg", 3000), pcFile("b.jpg", 2000)}, CKvID(1), CKvID(9));
         }},
        {"copy",
         pad,
         13,
         {"IMG_0001.jpg", "IMG_0002.jpg"},
         [&] {
             return DevBridge_CopyItems({id({1, 13, photo}), id({1, 13, photo2})}, CKvID(2), CKvID(10));
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.transfer);
        const fs::path category = row.destination->categoryFolder(row.category);
        // Nothing has been stored in these categories so far, so the folder may not exist yet, and
        // the refusal needs a folder to act on.
        fs::create_directories(category / "files");
        // Lives until the end of the loop body, so it also covers the reading of the table and is
        // gone before the next row.
        testsupport::RefusingFlushes refusing(category / "files");
        // Without this check the test could fail for the wrong reason where flushes cannot be
        // refused, with a message that points at the transfer.
        ASSERT_TRUE(refusing.inEffect());
        EXPECT_NE(row.run(), 0u);
        const fs::path table = category / "items.tsv";
        // A table that was not created lists nothing, so it is treated as empty and passes.
        const std::string listed = fs::exists(table) ? testsupport::readFileBytes(table) : std::string();
        for (const std::string& name : row.names)
            EXPECT_EQ(listed.find(name), std::string::npos) << name << " is listed:\n" << listed;
    }
}

// Copies a container, a category of records and a single file in one call, and checks on the pad
// what each of them brings along.
TEST_F(DevBridgeTransfers, CopyBetweenDevicesCarriesFilesRecordsAndPlaylists)
{
    startLibrary(sink, fixture);
    // The byte 0xA5 is no plain text, so a picture damaged by being handled as text on the way
    // would not compare equal.
    const std::string picture(3000, '\xA5');
    ASSERT_EQ(DevBridge_SetAttributes(id({1, 29, contact}), {L"IMAGE"}, {CKvVarValue(CKvID(picture.data(), 3000))}),
              0u);
    // The new picture is committed before the copy, which then has to carry it to the pad.
    ASSERT_EQ(DevBridge_Commit(id({1, 29, contact})), 0u);
    ASSERT_EQ(DevBridge_CopyItems({id({1, 3, playlist}), id({1, 29}), id({1, 13, photo2})}, CKvID(2), CKvID(10)), 0u);
    const auto songs = children(id({2, 0}));
    // The song was not selected itself; it comes along because the playlist has an entry for it.
    ASSERT_EQ(songs.size(), 1u);
    EXPECT_EQ(number(id({2, 0, songs[0]}), L"A_SZIE"), 4000);
    const auto playlists = children(id({2, 3}));
    ASSERT_EQ(playlists.size(), 1u);
    EXPECT_EQ(text(id({2, 3, playlists[0]}), L"A_NAME"), L"Mix");
    // The copied playlist must have an entry on the pad too, not just its name.
    EXPECT_EQ(children(id({2, 3, playlists[0]})).size(), 1u);
    const auto contacts = children(id({2, 29}));
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(children(id({2, 29, contacts[0]}), L"PHONE_NUMBER").size(), 1u);
    std::list<CKvVarValue> image;
    ASSERT_EQ(DevBridge_GetAttributes(id({2, 29, contacts[0]}), {L"IMAGE"}, &image), 0u);
    const CKvID copied = image.front().bytes();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(copied.data()), copied.size()), picture)
        << "the contact's picture";
    // photo2 alone was selected, so the other photo of category 13 must stay behind.
    ASSERT_EQ(children(id({2, 13})).size(), 1u);
    EXPECT_EQ(testsupport::readFileBytes(pad->categoryFolder(13) / "files" / "IMG_0002.jpg"),
              testsupport::photoBytes(6000, 'q'));
    EXPECT_EQ(children(id({1, 13})).size(), 2u) << "the source keeps its items";
}

// Tries a file whose name is almost all dots, a path that ends in a parent folder, and a folder in
// place of a file.
TEST_F(DevBridgeTransfers, ImportedNamesCannotLeaveTheDeviceFolder)
{
    startLibrary(sink, fixture);
    const fs::path odd = pc / "sub";
    fs::create_directories(odd);
    // To std::filesystem this name is the stem "." with the extension ".jpg", so once the leading
    // dots are dropped from the stem nothing of it is left.
    testsupport::writeFileBytes(odd / "..jpg", testsupport::photoBytes(1));
    const DevBridgeStatus status = DevBridge_ImportFiles(
        {(pc / "sub/../sub/..jpg").wstring(), (pc / "..").wstring(), pc.wstring()}, id({1, 12}), CKvID(11));
    EXPECT_NE(status, 0u);
    for (const fs::path& f : filesIn(phone->folder()))
        EXPECT_EQ(f.string().rfind(phone->folder().string(), 0), 0u);
    const auto items = children(id({1, 12}));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(fs::exists(phone->categoryFolder(12) / "files" / "Untitled.jpg"))
        << "leading dots are dropped, the extension is kept";
}

// Progress has to move while the transfer runs freely, so this test slows the device down and does
// not hold it with a pause.
TEST_F(DevBridgeTransfers, AThrottledTransferShowsItsProgressOnTheWay)
{
    // At 8 MiB a second, 3 MiB take about 0.375 seconds. The first MiB is through after about
    // 0.125, which leaves roughly a quarter of a second to read the progress before the end.
    phone->set("Faults", "ThrottleBytesPerSecond", std::to_string(8 * kMiB));
    startLibrary(sink, fixture);
    const std::list<std::wstring> files = {pcFile("a.jpg", kMiB), pcFile("b.jpg", kMiB), pcFile("c.jpg", kMiB)};
    auto copy = std::async(std::launch::async, [&] { return DevBridge_ImportFiles(files, id({1, 12}), CKvID(12)); });
    waitForBytes(12, kMiB);
    const TaskProgressRecord during = progress(12);
    EXPECT_EQ(during.finished, 0);
    EXPECT_LT(during.done, during.total);
    EXPECT_EQ(during.total, 3 * kMiB);
    EXPECT_EQ(copy.get(), 0u);
    // The progress of an operation can still be read after it has finished, and ends at the full
    // total.
    EXPECT_EQ(progress(12).done, 3 * kMiB);
}

// Two pieces of code name the export folder: the one that announces it and the one that creates
// it. They must agree for each prepared state of the target folder.
TEST_F(DevBridgeTransfers, ExportCreatesExactlyTheFolderTheTransferWindowsAreToldOf)
{
    startLibrary(sink, fixture);
    // Six values are filled in, and just the first three, the date, are kept and compared.
    const auto today = [] {
        std::array<int, 6> now{};
        CKvItunesRunEnvConfig::getLocalTime(now[0], now[1], now[2], now[3], now[4], now[5]);
        return std::array<int, 3>{now[0], now[1], now[2]};
    };
    const std::array<int, 3> date = today();
    wchar_t base[64];
    // The date is padded with zeros, so the 5th of March 2021 gives "Exported by Tessarin
    // 20210305".
    std::swprintf(base, 64, L"Exported by Tessarin %04d%02d%02d", date[0], date[1], date[2]);
    int op = 9800;
    for (const testsupport::ExportFolderCase& c : testsupport::exportFolderCases(base)) {
        const fs::path target = testsupport::makeTempDir("export");
        testsupport::makeExportFolderEntries(target, c);
        // Asked before the export runs: once the folder exists, the same question would be
        // answered with the next numbered name.
        const std::wstring promised = CKvItunesRunEnvConfig::instance().getDefaultExportFolderName(target.wstring());
        ASSERT_EQ(DevBridge_ExportItems({id({1, 13, photo})}, target.wstring().c_str(), CKvID(++op)), 0u) << c.what;
        // Past midnight the export may carry the new date while base still has the old one. The
        // date is therefore read again after the export and before the names are compared.
        if (today() != date)
            GTEST_SKIP() << "the date changed during the test";
        // The suffix is what the case expects after the dated name, given the entries that were
        // put into the target folder beforehand.
        EXPECT_EQ(promised, std::wstring(base) + c.suffix) << c.what;
        EXPECT_EQ(testsupport::readFileBytes(target / promised / "Camera Roll" / "IMG_0001.jpg"),
                  testsupport::photoBytes(5000, 'p'))
            << c.what;
    }
}

// Names of contacts come from the device and may look like paths; they may appear as text on the
// page but must not steer where files are written.
TEST_F(DevBridgeTransfers, ExportedRecordNamesStayInsideTheExportFolder)
{
    const int32_t hostile = phone->addContact("../../..", "/etc/passwd");
    startLibrary(sink, fixture);
    const fs::path target = testsupport::makeTempDir("export");
    ASSERT_EQ(DevBridge_ExportItems({id({1, 29, hostile})}, target.wstring().c_str(), CKvID(13)), 0u);
    // The target is a new temporary folder, so its first entry is the dated folder of this export.
    const fs::path exported = fs::directory_iterator(target)->path();
    std::vector<fs::path> written;
    for (const fs::path& file : filesIn(target))
        written.push_back(fs::relative(file, exported));
    // The same three files as for an ordinary contact: no part of the name shows up in a path.
    EXPECT_EQ(written,
              (std::vector<fs::path>{"Contacts/Image/logo.dat", "Contacts/Image/photo.dat", "Contacts/contact.html"}));
    EXPECT_NE(testsupport::readFileBytes(exported / "Contacts" / "contact.html").find("../../.. /etc/passwd"),
              std::string::npos);
    EXPECT_EQ(text(id({1, 29, hostile}), L"A_NAME"), L"../../.. /etc/passwd") << "names are kept as they are";
}

// The device goes while the import is held between two files, so a.mp3 is complete and the others
// have not been stored.
TEST_F(DevBridgeTransfers, UnpluggingTheFolderDuringAnImportRaisesOfflineAndFailsTheRest)
{
    startLibrary(sink, fixture);
    const std::list<std::wstring> files = {pcFile("a.mp3", kMiB), pcFile("b.mp3", kMiB), pcFile("c.mp3", kMiB)};
    // Exactly the size of a.mp3, so the hold comes as its last byte is counted.
    devbridgetest::pauseTransfersAfter(kMiB);
    auto copy = std::async(std::launch::async, [&] { return DevBridge_ImportFiles(files, id({1, 0}), CKvID(14)); });
    waitForBytes(14, kMiB);
    phone->setConnected(false);
    devbridgetest::stepEvents(); // the offline event comes while the import is held
    ASSERT_EQ(sink.events().size(), 5u);
    EXPECT_EQ(sink.events().back().event, DevOffLine);
    devbridgetest::resumeTransfers();
    // The import is let go before its status is awaited, and then has to notice by itself that the
    // device is gone.
    EXPECT_EQ(statusCode(copy.get()), devbridge::CodeDeviceGone);
    OperationResult result;
    ASSERT_EQ(DevBridge_GetResult(&result, CKvID(14)), 0u);
    EXPECT_EQ(failedNames(result), (std::list<std::wstring>{L"b.mp3", L"c.mp3"}));
    EXPECT_EQ(failedReasons(result), (std::map<std::wstring, FailReason>{{L"b.mp3", FailReason::DeviceLost},
                                                                         {L"c.mp3", FailReason::DeviceLost}}));
    EXPECT_TRUE(partialFiles(phone->folder()).empty());
}

// The program cancels a transfer when it hears that a device of it went:
// the loss, not the cancel, is what stopped the transfer, in its status
// and in the reason of every item it did not store.
TEST_F(DevBridgeTransfers, ACancelSentOnSeeingTheDeviceGoLeavesTheLossAsTheReason)
{
    startLibrary(sink, fixture);
    const std::list<std::wstring> files = {pcFile("a.mp3", kMiB), pcFile("b.mp3", kMiB)};
    // Half of the first file, so neither file is finished and both must be reported with the loss
    // as their reason.
    devbridgetest::pauseTransfersAfter(kMiB / 2);
    auto copy = std::async(std::launch::async, [&] { return DevBridge_ImportFiles(files, id({1, 0}), CKvID(16)); });
    waitForBytes(16, kMiB / 2);
    phone->setConnected(false);
    devbridgetest::stepEvents();
    // The cancel comes after the offline event has been stepped but while the import is still
    // held, so the import finds both the loss and the cancel when it goes on. It must not answer
    // 2, as a plain cancel does.
    EXPECT_EQ(DevBridge_Cancel(CKvID(16)), 0u);
    devbridgetest::resumeTransfers();
    EXPECT_EQ(statusCode(copy.get()), devbridge::CodeDeviceGone);
    OperationResult result;
    ASSERT_EQ(DevBridge_GetResult(&result, CKvID(16)), 0u);
    EXPECT_EQ(failedReasons(result), (std::map<std::wstring, FailReason>{{L"a.mp3", FailReason::DeviceLost},
                                                                         {L"b.mp3", FailReason::DeviceLost}}));
    EXPECT_TRUE(partialFiles(phone->folder()).empty());
}

// The same while a song is converted: the conversion's cancel leaves the
// loss as the reason of the song and of every file after it.
TEST_F(DevBridgeTransfers, ACancelSentOnSeeingTheDeviceGoDuringAConversionLeavesTheLossAsTheReason)
{
    ASSERT_TRUE(testsupport::makeAudio(pc / "old song.wma", 3.0, {"-c:a", "wmav2", "-f", "asf"}));
    testsupport::FakeToolFolder tools(true);
    tools.add("ffmpeg");
    tools.setScript("write {last} 4000\nhang\n");
    startLibrary(sink, fixture);
    const std::list<std::wstring> files = {(pc / "old song.wma").wstring(), pcFile("b.mp3", kMiB)};
    auto copy = std::async(std::launch::async, [&] { return DevBridge_ImportFiles(files, id({1, 0}), CKvID(17)); });
    // There is no byte count to wait for during a conversion; a recorded process id shows that the
    // program has started.
    ASSERT_TRUE(testsupport::waitFor([&] { return tools.recordedPid() != 0; })) << "no conversion started";
    phone->setConnected(false);
    devbridgetest::stepEvents();
    // No transfer is paused here, so nothing needs resuming: the cancel has to end the hanging
    // conversion, or get() below would not return.
    EXPECT_EQ(DevBridge_Cancel(CKvID(17)), 0u);
    EXPECT_EQ(statusCode(copy.get()), devbridge::CodeDeviceGone);
    OperationResult result;
    ASSERT_EQ(DevBridge_GetResult(&result, CKvID(17)), 0u);
    EXPECT_EQ(failedReasons(result), (std::map<std::wstring, FailReason>{{L"old song.wma", FailReason::DeviceLost},
                                                                         {L"b.mp3", FailReason::DeviceLost}}));
    EXPECT_TRUE(partialFiles(phone->folder()).empty());
}

// The destination's folder taken away while a copy writes to it (as a cable
// pulled): the device goes offline before the copy answers, and nothing
// counts as copied that the device does not hold when it comes back.
TEST_F(DevBridgeTransfers, ADestinationThatVanishesDuringACopyIsALostDevice)
{
    startLibrary(sink, fixture);
    // The size of IMG_0001.jpg, so the copy is held when the bytes of the first photo are through
    // and the second is still to come.
    devbridgetest::pauseTransfersAfter(5000);
    auto copy = std::async(std::launch::async, [&] { return DevBridge_CopyItems({id({1, 13})}, CKvID(2), CKvID(24)); });
    waitForBytes(24, 5000);
    // Renaming keeps the folder's contents, so the same device can be put back further down.
    // setConnected is not used: the copy has to find out about the loss from the folder itself.
    const fs::path away = pad->folder().parent_path().parent_path() / "pad unplugged";
    fs::rename(pad->folder(), away);
    devbridgetest::resumeTransfers();
    const DevBridgeStatus status = copy.get();

    EXPECT_EQ(statusCode(status), devbridge::CodeDeviceGone);
    // Read without a call to stepEvents, so an offline event found here was raised by the copy and
    // not by this test.
    const std::vector<Event> events = sink.events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().device, 2);
    EXPECT_EQ(events.back().event, DevOffLine) << "reported before the copy answered";
    OperationResult result;
    ASSERT_EQ(DevBridge_GetResult(&result, CKvID(24)), 0u);
    EXPECT_TRUE(result.countPerType.empty()) << "the first photo never reached the table";
    std::list<std::wstring> failed = failedNames(result);
    // Sorted because the order in which the two photos are reported is not part of the promise.
    failed.sort();
    EXPECT_EQ(failed, (std::list<std::wstring>{L"IMG_0001.jpg", L"IMG_0002.jpg"}));
    EXPECT_EQ(failedReasons(result), (std::map<std::wstring, FailReason>{{L"IMG_0001.jpg", FailReason::DeviceLost},
                                                                         {L"IMG_0002.jpg", FailReason::DeviceLost}}))
        << "also the photo stored before its table could be written";

    // Plugged in again, the device holds nothing of the copy and the source is untouched.
    fs::rename(away, pad->folder());
    devbridgetest::stepEvents();
    EXPECT_TRUE(children(id({2, 13})).empty());
    // The file of the first photo had been written before the folder went, so it must be removed
    // again, or it would lie on the device without being listed.
    EXPECT_TRUE(filesIn(pad->categoryFolder(13) / "files").empty());
    EXPECT_EQ(children(id({1, 13})).size(), 2u);
}

// Runs a real conversion and checks the stored file, its name and that the progress comes out
// even.
TEST_F(DevBridgeTransfers, VideosTheDeviceCannotPlayAreConvertedOnImport)
{
    startLibrary(sink, fixture);
    const fs::path avi = pc / "old clip.avi";
    // Makes a real clip of one second with a known codec, since a file of filler bytes could not
    // be converted.
    ASSERT_EQ(testsupport::runProgram("/usr/bin/ffmpeg",
                                      {"-loglevel", "error", "-f", "lavfi", "-i",
                                       "testsrc=size=160x120:rate=10:duration=1", "-c:v", "mjpeg", avi.string()}),
              0);
    // The opposite of TranscodeSkip: here the AVI file must be stored as MP4.
    DevBridge_SetTranscodeMode(TranscodeBestQuality);
    ASSERT_EQ(DevBridge_ImportFiles({avi.wstring()}, id({1, 6}), CKvID(15)), 0u);
    const auto videos = children(id({1, 6}));
    ASSERT_EQ(videos.size(), 1u);
    EXPECT_EQ(text(id({1, 6, videos[0]}), L"A_NAME"), L"old clip");
    EXPECT_GT(number(id({1, 6, videos[0]}), L"A_SZIE"), 0);
    const std::string bytes = testsupport::readFileBytes(phone->categoryFolder(6) / "files" / "old clip.mp4");
    // MP4 files carry this mark in their file type box, so finding it shows that the contents
    // changed and not just the extension.
    EXPECT_NE(bytes.find("ftyp"), std::string::npos) << "an MP4 file";
    // The converted file need not have the size of its source, yet the progress must end exactly
    // at its total.
    EXPECT_EQ(progress(15).done, progress(15).total);
}

// Contact cards become records, so a cancel is noticed between two cards and there is no
// half-written file to remove.
TEST_F(DevBridgeTransfers, CancelBetweenItemsFailsEveryItemNotYetImported)
{
    startLibrary(sink, fixture);
    std::list<std::wstring> files;
    std::size_t cardBytes = 0;
    for (int i = 0; i < 40; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "c%02d.vcf", i);
        // The first three characters of the file name, such as c07, go into the card. All cards
        // are thus equally long, 54 bytes, and the size kept from the last one holds for the
        // others.
        const std::string card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Person;" + std::string(name, 3)
                                 + ";;;\r\nEND:VCARD\r\n";
        cardBytes = card.size();
        testsupport::writeFileBytes(pc / name, card);
        files.push_back((pc / name).wstring());
    }
    // Records move no file: the import stops between two of them, before
    // the third card's records are kept.
    devbridgetest::pauseTransfersAfter(static_cast<int64_t>(2 * cardBytes + 1));
    auto import = std::async(std::launch::async, [&] {
        return DevBridge_ImportFiles(files, id({1, 29}), CKvID(6100));
    });
    // The bytes of a card are counted before its records are kept: at 162 bytes the third card is
    // counted, but it is not yet imported.
    waitForBytes(6100, static_cast<int64_t>(3 * cardBytes));
    ASSERT_EQ(DevBridge_Cancel(CKvID(6100)), 0u);
    EXPECT_EQ(import.get(), 2u);
    devbridgetest::resumeTransfers();
    OperationResult result;
    ASSERT_EQ(DevBridge_GetResult(&result, CKvID(6100)), 0u);
    EXPECT_EQ(result.countPerType, (std::map<int, int>{{29, 2}}));
    const std::list<std::wstring> failed = failedNames(result);
    // 40 cards less the two that were imported. The first failed one is c02.vcf, the very card at
    // which the import was held.
    ASSERT_EQ(failed.size(), 38u);
    EXPECT_EQ(failed.front(), L"c02.vcf");
    EXPECT_EQ(children(id({1, 29})).size(), 3u) << "the fixture's contact and the two imported before the cancel";
}

// Names of device items that would mislead on the PC: longer than a file
// name may be (the stem is cut, the extension kept), or holding characters
// that turn the text around, show nothing or break the line (dropped).
TEST_F(DevBridgeTransfers, ExportedNamesKeepTheirExtensionAndShowWhatTheyAre)
{
    const std::string longStem(250, 'n');
    // Each accented letter takes two bytes, so the stem has 120 + 6 + 120 = 246 bytes. The
    // expected name keeps 120 + 6 + 70 and four for the extension, 200 in all, which shows that
    // the limit counts bytes and not characters.
    const std::string accented = std::string(120, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9" + std::string(120, 'b');
    struct Case
    {
        std::string device;
        std::string exported;
    };
    // Some literals are split because a hex escape takes in as many hex digits as follow, such as
    // the 3 of "3pm". The control character U+0085 becomes an underscore; the other marks vanish
    // without a trace.
    const Case cases[] = {
        {longStem + ".mp3", std::string(196, 'n') + ".mp3"},
        {accented + ".m4a", std::string(120, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9" + std::string(70, 'b') + ".m4a"},
        {"\xE2\x80\xAE"
         "3pm.exe\xE2\x80\xAC.mp3",
         "3pm.exe.mp3"}, // right-to-left override
        {"zero\xE2\x80\x8Bwidth\xEF\xBB\xBF.mp3", "zerowidth.mp3"}, // zero-width space, BOM
        {"bidi\xE2\x81\xA6isolated\xE2\x81\xA9\xE2\x80\x8F.mp3", "bidiisolated.mp3"},
        {"c1\xC2\x85"
         "control.mp3",
         "c1_control.mp3"},
        {"hangul\xE3\x85\xA4"
         "filler\xEF\xBE\xA0.mp3",
         "hangulfiller.mp3"}, // U+3164, U+FFA0
        {"line\xE2\x80\xA8"
         "para\xE2\x80\xA9"
         "blank\xE2\xA0\x80.mp3",
         "lineparablank.mp3"},
    };
    // The longest device name has 254 bytes, just within the 255 that common Linux file systems
    // allow for one name.
    for (const Case& c : cases)
        phone->addMedia(0, c.device, "song");
    startLibrary(sink, fixture);
    const fs::path target = testsupport::makeTempDir("export");
    ASSERT_EQ(DevBridge_ExportItems({id({1, 0})}, target.wstring().c_str(), CKvID(9901)), 0u);
    const fs::path songs = fs::directory_iterator(target)->path() / "Music";
    for (const Case& c : cases) {
        // Checks the table of cases itself, so that a new row cannot expect a name over the limit.
        EXPECT_LE(c.exported.size(), 200u);
        EXPECT_TRUE(fs::exists(songs / c.exported)) << c.exported;
    }
}

// A killed export left its temporary files in the PC folder: the next
// export into that folder removes them, by their exact names, and nothing
// else: neither other files nor one an export still writes.
TEST_F(DevBridgeTransfers, AnExportRemovesWhatKilledExportsLeftAndNothingElse)
{
    startLibrary(sink, fixture);
    const fs::path target = testsupport::makeTempDir("export");
    const fs::path old = target / "Exported by Tessarin 20200101" / "Camera Roll";
    // A folder with a number behind its date is an export folder as well, so leftovers in it must
    // go too.
    const fs::path oldPages = target / "Exported by Tessarin 20200101(1)" / "Contacts";
    fs::create_directories(old);
    fs::create_directories(oldPages);
    // Both patterns end in exactly six letters or digits: one is used for files, the other for
    // pages.
    const std::vector<fs::path> leftovers = {old / ".tessarin-part-Ab3dE9", oldPages / ".part-page-x1Y2z3"};
    // Near misses: a character short, one too many, a hyphen among the six, something before or
    // after the pattern, a file directly in the target, and a folder that is not named like an
    // export. The last one fits the pattern but is locked.
    const std::vector<fs::path> kept = {
        old / "IMG_0001.jpg",
        old / ".tessarin-part-Ab3dE",
        old / ".tessarin-part-Ab3dE9x",
        old / ".tessarin-part-Ab3-E9",
        old / "x.tessarin-part-Ab3dE9",
        target / ".tessarin-part-Ab3dE9",
        oldPages / ".part-page-x1Y2z3.html",
        target / "Other" / "Camera Roll" / ".tessarin-part-Ab3dE9",
        old / ".tessarin-part-Held01",
    };
    for (const fs::path& file : leftovers)
        testsupport::writeFileBytes(file, "half");
    for (const fs::path& file : kept)
        testsupport::writeFileBytes(file, "mine");
    // A file another export still writes: it holds its lock.
    const int held = ::open((old / ".tessarin-part-Held01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // A lock taken with flock belongs to the opened file, not to the process, so the export meets
    // it as a foreign lock although it runs in this same process.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // Exports a single photo into a new dated folder; the clean-up of the older folders happens
    // along the way.
    ASSERT_EQ(DevBridge_ExportItems({id({1, 13, photo})}, target.wstring().c_str(), CKvID(9902)), 0u);
    ::close(held);
    // symlink_status does not follow links, so a leftover would be noticed even if it were a link
    // that leads nowhere.
    for (const fs::path& file : leftovers)
        EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << file;
    for (const fs::path& file : kept)
        EXPECT_EQ(testsupport::readFileBytes(file), "mine") << file;
}

// The export's dated folder is renamed away while the export runs and a
// link to another folder takes its name: the export goes on writing into
// the folder it made, never through the link.
TEST_F(DevBridgeTransfers, AnExportWritesBeneathTheFolderItMadeWhateverBecomesOfItsName)
{
    // The two smaller photos make 11000 bytes, so the pause at 1 MiB falls inside this one: the
    // dated folder exists and a file in it is being written when the name is taken over.
    phone->addMedia(13, "IMG_0003.jpg", std::string(2 * kMiB, 'r'));
    startLibrary(sink, fixture);
    const fs::path target = testsupport::makeTempDir("export");
    const fs::path elsewhere = testsupport::makeTempDir("elsewhere");
    // Asked while the folder does not exist yet, so this is the name the export is about to
    // create.
    const std::wstring name = CKvItunesRunEnvConfig::instance().getDefaultExportFolderName(target.wstring());
    devbridgetest::pauseTransfersAfter(kMiB);
    auto copy = std::async(std::launch::async, [&] {
        return DevBridge_ExportItems({id({1, 13})}, target.wstring().c_str(), CKvID(9903));
    });
    waitForBytes(9903, kMiB);
    fs::rename(target / name, target / "moved away");
    // From here on the old name leads to another folder, and a path built from it again would end
    // up there.
    fs::create_directory_symlink(elsewhere, target / name);
    devbridgetest::resumeTransfers();
    EXPECT_EQ(copy.get(), 0u);
    EXPECT_TRUE(fs::is_empty(elsewhere)) << "nothing is written through the link";
    // Includes IMG_0003.jpg, which was half written when its folder was renamed and had to be
    // finished in the moved folder.
    EXPECT_EQ(filesIn(target / "moved away" / "Camera Roll").size(), 3u);
}

// Container entries that name what a container may not hold (an album
// naming itself, a contact, a playlist): a device copy skips them and makes
// nothing of them on the destination.
TEST_F(DevBridgeTransfers, HostileContainerEntriesMakeNothingOnTheDestination)
{
    const int32_t album = phone->addContainer(DT_Album, "Holiday");
    const int32_t picture = phone->addMedia(DT_Photo, "IMG_0100.jpg", std::string(3000, 'h'));
    // The one proper entry of the album. It must be copied along with its picture, so that
    // skipping the others cannot be confused with copying nothing.
    phone->addEntry(DT_Album, album, DT_Photo, picture);
    // An album that contains itself could also send a copy that follows entries round in circles.
    phone->addEntry(DT_Album, album, DT_Album, album);
    phone->addEntry(DT_Album, album, DT_Contact, contact);
    phone->addEntry(DT_Music, playlist, DT_Music, playlist);
    phone->addEntry(DT_Music, playlist, DT_Contact, contact);
    startLibrary(sink, fixture);
    ASSERT_EQ(DevBridge_CopyItems({id({1, DT_Album, album}), id({1, DT_Music, playlist})}, CKvID(2), CKvID(9904)), 0u);
    EXPECT_TRUE(children(id({2, DT_Contact})).empty()) << "no contact was selected";
    // The picture arrives through the album alone, as the song below does through the playlist;
    // neither was selected by itself.
    EXPECT_EQ(children(id({2, DT_Photo})).size(), 1u);
    EXPECT_EQ(children(id({2, DT_MusicAllSong})).size(), 1u);
    const std::vector<int32_t> albums = children(id({2, DT_Album}));
    ASSERT_EQ(albums.size(), 1u);
    // Of the three entries on the phone the picture's is left. The playlist likewise keeps its
    // song out of three.
    EXPECT_EQ(children(id({2, DT_Album, albums[0]})).size(), 1u);
    const std::vector<int32_t> playlists = children(id({2, DT_Music}));
    ASSERT_EQ(playlists.size(), 1u);
    EXPECT_EQ(children(id({2, DT_Music, playlists[0]})).size(), 1u);
    // Looks at the items themselves as well, since a container filed among photos or songs would
    // be wrong even where the counts happen to fit.
    for (int type : {DT_PhotoLibrary, DT_MusicAllSong, DT_Photo})
        for (int32_t key : children(id({2, type})))
            EXPECT_NE(number(id({2, type, key}), L"A_DATATYPE"), DT_ContainerValue) << type;
}
