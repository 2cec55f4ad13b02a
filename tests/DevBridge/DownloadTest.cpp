// Download tasks through the video download library, with a stand-in
// downloader: history, a finished download to the PC and onto a device,
// failure and cancel. One download runs the system's real downloader
// against a local server, with the thumbnail the conversion library makes.

#include "BridgeTestSupport.h"
#include "Status.h"
#include "support/FakeTools.h"
#include "support/LocalHttpServer.h"
#include "support/MainLog.h"
#include "support/MediaFiles.h"
#include "support/OfflineDownloader.h"
#include "support/RefusingFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <optional>

using namespace devbridgetests;
namespace fs = std::filesystem;

namespace {

class DevBridgeDownloads : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tools.add("youtube-dl");
        // A new data folder keeps the history of one test out of the next. The path ends in a
        // slash here and has none in the history tests; both forms are accepted.
        ASSERT_EQ(DevBridge_SetDownloadDataDir(testsupport::makeTempDir("appdata").wstring() + L"/"), 0u);
    }

    // An id without a task gives a record whose taskId is -1, which is how a removal is checked.
    DownloadRecord task(int32_t id) { return downloadRecord(id); }

    static TaskProgressRecord progress(int32_t id)
    {
        TaskProgressRecord record;
        record.reset();
        // EXPECT, not ASSERT: a fatal assertion returns without a value and does not compile in a
        // function that returns a record.
        EXPECT_EQ(DevBridge_GetProgress(&record, CKvID(id)), 0u);
        return record;
    }

    testsupport::FakeToolFolder tools;
    fs::path target = testsupport::makeTempDir("videos");
};

// A downloader that leaves the video alone, or with subtitles it writes
// before and after it: either way the download is the video.
class DevBridgeVideoDownloads : public DevBridgeDownloads, public ::testing::WithParamInterface<bool>
{
protected:
    // The script of a download of stem.mp4, of that many bytes.
    static std::string downloaderScript(const std::string& stem, std::size_t bytes)
    {
        const std::string video = testsupport::downloadedVideo(stem + ".mp4", bytes);
        if (!GetParam())
            return video;
        // One subtitle file is written before the video and one after it, so taking the first or
        // the last file written would pick a subtitle. At 38 bytes they can't be mistaken for the
        // video by size either.
        return "write {dir:-o}/" + stem + ".zh-Hans.vtt 38\n" + video + "write {dir:-o}/" + stem + ".zh-Hant.vtt 38\n";
    }
};

} // namespace

TEST_P(DevBridgeVideoDownloads, AFinishedDownloadToThePcIsKeptWithItsFile)
{
    tools.setScript(downloaderScript("clip", 2000));
    // A device id of -1 means the download stays on the PC; the record gives it back as deviceId.
    ASSERT_EQ(DevBridge_AddDownloadTask(L"https://example.org/v", target.wstring().c_str(), CKvID(-1), CKvID(123456)),
              0u);
    // A null folder is refused. The call uses an unused task id, so the refusal can't come from a
    // duplicate.
    EXPECT_NE(DevBridge_AddDownloadTask(L"https://example.org/v", nullptr, CKvID(-1), CKvID(1)), 0u);
    // The states these tests meet are 0 for a task added or reset but not run, 2 for one that
    // failed or was cancelled, and 3 for one that finished.
    EXPECT_EQ(task(123456).state, 0);

    // The call returns when the download is over, so the file and the record can be checked
    // straight after it.
    ASSERT_EQ(DevBridge_RunDownloadTask(CKvID(123456)), 0u);
    EXPECT_EQ(testsupport::readFileBytes(target / "clip.mp4").size(), 2000u);
    const DownloadRecord done = task(123456);
    EXPECT_EQ(done.state, 3);
    EXPECT_EQ(done.fileName, L"clip.mp4");
    EXPECT_EQ(done.fileSize, 2000);
    EXPECT_EQ(done.deviceId, -1);
    EXPECT_EQ(done.url, L"https://example.org/v");

    std::list<CKvVarValue> values;
    // The values keep the order of the names: size, file name, thumbnail. The thumbnail is counted
    // but not looked at here.
    ASSERT_EQ(
        DevBridge_GetDownloadInfo(CKvID(123456), {L"VIDEO_FILESIZE", L"VIDEO_FILENAME", L"VIDEO_THUMBNAIL"}, &values),
        0u);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(*values.front().int64Ptr(), 2000);
    EXPECT_STREQ(std::next(values.begin())->wstr(), L"clip.mp4");
    const TaskProgressRecord record = progress(123456);
    EXPECT_EQ(record.finished, 1);
    EXPECT_EQ(record.failed, 0);
    EXPECT_EQ(record.done, 100);

    ASSERT_EQ(DevBridge_RemoveDownloadTask(CKvID(123456)), 0u);
    EXPECT_NE(DevBridge_RemoveDownloadTask(CKvID(123456)), 0u);
    EXPECT_EQ(task(123456).taskId, -1);
}

TEST_F(DevBridgeDownloads, AFailedDownloadIsMarkedAndCanBeResetAndRunAgain)
{
    tools.setScript("exit 1\n");
    ASSERT_EQ(DevBridge_AddDownloadTask(L"https://example.org/x", target.wstring().c_str(), CKvID(-1), CKvID(5)), 0u);
    EXPECT_NE(DevBridge_RunDownloadTask(CKvID(5)), 0u);
    EXPECT_EQ(task(5).state, 2);
    EXPECT_NE(progress(5).failed, 0);

    tools.setScript(testsupport::downloadedVideo("x.mp4", 10));
    // The reset takes the task from state 2 back to 0 under the same id and address. The script
    // was swapped before it, so the second run succeeds by starting the downloader anew.
    ASSERT_EQ(DevBridge_ResetDownloadTask(CKvID(5)), 0u);
    EXPECT_EQ(task(5).state, 0);
    EXPECT_EQ(DevBridge_RunDownloadTask(CKvID(5)), 0u);
    EXPECT_EQ(task(5).state, 3);
}

TEST_F(DevBridgeDownloads, CancelEndsARunningDownload)
{
    // The script leaves a partial file and then hangs, so the run does not end by itself before
    // the cancel.
    tools.setScript("write {dir:-o}/slow.mp4.part 10\nhang\n");
    ASSERT_EQ(DevBridge_AddDownloadTask(L"https://example.org/s", target.wstring().c_str(), CKvID(-1), CKvID(9)), 0u);
    // The run blocks, so it needs its own thread. Without std::launch::async it could be deferred
    // until get(), and the downloader awaited below would not start.
    auto run = std::async(std::launch::async, [] { return DevBridge_RunDownloadTask(CKvID(9)); });
    // A recorded process id shows that the downloader is running; an earlier cancel could come
    // before there is anything to stop.
    ASSERT_TRUE(testsupport::waitFor([&] { return tools.recordedPid() > 0; }));
    EXPECT_EQ(DevBridge_Cancel(CKvID(9)), 0u);
    // get() waits for the run to end, so the record and the folder are final when checked. The
    // code is compared without the place.
    EXPECT_EQ(statusCode(run.get()), devbridge::CodeCancelled);
    EXPECT_EQ(task(9).state, 2);
    EXPECT_TRUE(fs::is_empty(target)) << "nothing of a stopped download stays";
}

// The staging folder of a device download is left empty.
TEST_P(DevBridgeVideoDownloads, ADownloadForADeviceIsImportedOntoIt)
{
    testsupport::DeviceFixture fixture;
    fixture.addDevice("phone", 1);
    RecordingSink sink;
    startLibrary(sink, fixture);
    tools.setScript(downloaderScript("Trailer", 3000));
    const fs::path staging = target / "TS_ClipFetch";
    fs::create_directories(staging);
    ASSERT_EQ(DevBridge_AddDownloadTask(L"https://example.org/t", staging.wstring().c_str(), CKvID(1), CKvID(42)), 0u);
    ASSERT_EQ(DevBridge_RunDownloadTask(CKvID(42)), 0u);
    const auto videos = children(id({1, 5}));
    ASSERT_EQ(videos.size(), 1u) << "listed on the Movie page";
    // The device lists the video without its extension, while the task's record below keeps
    // "Trailer.mp4".
    EXPECT_EQ(text(id({1, 5, videos[0]}), L"A_NAME"), L"Trailer");
    EXPECT_EQ(number(id({1, 5, videos[0]}), L"A_SZIE"), 3000);
    EXPECT_TRUE(fs::is_empty(staging)) << "the downloaded file, and any subtitles, go once it is on the device";
    EXPECT_EQ(task(42).state, 3);
    EXPECT_EQ(task(42).deviceId, 1);
    EXPECT_EQ(task(42).fileName, L"Trailer.mp4");
    EXPECT_EQ(task(42).fileSize, 3000) << "the size of the download, although it left the staging folder";
    DevBridge_Uninit();
}

// Bool() gives false and true, so each TEST_P of the suite runs twice, with the readable suffix
// Alone or WithSubtitles.
INSTANTIATE_TEST_SUITE_P(Downloader, DevBridgeVideoDownloads, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithSubtitles" : "Alone"; });

// A device download first removes the folders that device downloads killed
// part-way left in its task's folder, by their exact name, and logs each; a
// user's folder whose name merely starts the same way stays as it is.
TEST_F(DevBridgeDownloads, ADeviceDownloadRemovesOnlyWhatKilledDeviceDownloadsLeft)
{
    testsupport::DeviceFixture fixture;
    fixture.addDevice("phone", 1);
    RecordingSink sink;
    startLibrary(sink, fixture);
    const fs::path folder = target / "TS_ClipFetch";
    const std::vector<std::string> left = {".device-download-Left01", ".device-download-Left02"};
    // Near misses of the pattern, a leading dot, "device-download-" and six letters or digits:
    // seven characters, a suffix after the six, a dot among them, five characters, and no leading
    // dot.
    const std::vector<std::string> users = {".device-download-Left012", ".device-download-Left01-mine",
                                            ".device-download-Le.t01", ".device-download-Left0",
                                            "device-download-Left01"};
    for (const std::string& name : left)
        fs::create_directories(folder / name);
    // One leftover holds a file and the other is empty; both have to go, so removal must take the
    // contents along.
    testsupport::writeFileBytes(folder / left[1] / "clip.mp4.part", "partial");
    for (const std::string& name : users) {
        fs::create_directories(folder / name);
        testsupport::writeFileBytes(folder / name / "mine.txt", "the user's");
    }
    tools.setScript(testsupport::downloadedVideo("Trailer.mp4", 3000));
    ASSERT_EQ(DevBridge_AddDownloadTask(L"https://example.org/t", folder.wstring().c_str(), CKvID(1), CKvID(43)), 0u);
    ASSERT_EQ(DevBridge_RunDownloadTask(CKvID(43)), 0u);
    EXPECT_EQ(children(id({1, 5})).size(), 1u);
    // An exact match of the entries: both leftovers are gone, the five user folders remain, and
    // this download leaves neither its video nor a folder of its own.
    EXPECT_THAT(testsupport::entryNames(folder), testing::UnorderedElementsAreArray(users));
    for (const std::string& name : users)
        EXPECT_EQ(testsupport::readFileBytes(folder / name / "mine.txt"), "the user's") << name;
    for (const std::string& name : left)
        EXPECT_NE(testsupport::mainLogText().find("removed " + (folder / name).string()), std::string::npos) << name;
    DevBridge_Uninit();
}

// The PC folder holds the user's own file of the video's name: the
// download takes the next free name and succeeds, twice over.
TEST_F(DevBridgeDownloads, ADownloadNeverReplacesTheUsersFile)
{
    testsupport::writeFileBytes(target / "Holiday.mp4", "the user's own");
    tools.setScript(testsupport::downloadedVideo("Holiday.mp4", 2000));
    int32_t taskId = 600;
    // The first run finds Holiday.mp4 taken and gets (1); the second finds both taken and gets
    // (2). Each run is a task of its own, 601 and 602.
    for (const wchar_t* expected : {L"Holiday (1).mp4", L"Holiday (2).mp4"}) {
        ++taskId;
        ASSERT_EQ(
            DevBridge_AddDownloadTask(L"https://example.org/h", target.wstring().c_str(), CKvID(-1), CKvID(taskId)),
            0u);
        EXPECT_EQ(DevBridge_RunDownloadTask(CKvID(taskId)), 0u) << expected;
        EXPECT_EQ(task(taskId).state, 3);
        EXPECT_EQ(task(taskId).fileName, expected);
        EXPECT_EQ(task(taskId).fileSize, 2000);
        EXPECT_EQ(fs::file_size(target / fs::path(expected)), 2000u);
    }
    EXPECT_EQ(testsupport::readFileBytes(target / "Holiday.mp4"), "the user's own");
}

// The PC folder is renamed before the downloader ends, or takes no name
// for the video (no no-replace rename, no link, no new file): the task
// finishes, and its record names where the video is, in the folder's new
// name or in the folder it is kept in there.
TEST_F(DevBridgeDownloads, TheRecordNamesWhereTheVideoIs)
{
    struct Case
    {
        const char* name;
        // The folder is renamed while the downloader still waits.
        bool renamed;
        // The folder refuses new files during the run.
        bool full;
    };
    const Case cases[] = {{"renamed", true, false}, {"takes no name", false, true}};
    int32_t taskId = 800;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path parent = testsupport::makeTempDir("parent");
        const fs::path folder = parent / "Videos";
        const fs::path renamed = parent / "Renamed";
        fs::create_directory(folder);
        const fs::path ready = tools.folder() / "ready";
        const fs::path go = tools.folder() / "go";
        // Both cases share the tools folder. A "go" left by the first would let the second
        // downloader end before the test has done its part.
        fs::remove(ready);
        fs::remove(go);
        // A handshake: the downloader writes the video, then "ready", and stays alive until "go"
        // appears. The rename therefore falls between the finished file and the downloader's end.
        tools.setScript(testsupport::downloadedVideo("clip.mp4", 2000) + "write " + ready.string() + " 0\nawait "
                        + go.string() + "\n");
        std::optional<testsupport::RefusingFolder> refusing;
        if (c.full) {
            refusing.emplace(parent);
            // Without the refusal in effect the folder would take the plain name and the case
            // would test nothing.
            ASSERT_TRUE(refusing->inEffect()) << "the test program runs without the refusing-folder shim";
            refusing->refuseNewFiles();
        }
        ++taskId;
        ASSERT_EQ(
            DevBridge_AddDownloadTask(L"https://example.org/r", folder.wstring().c_str(), CKvID(-1), CKvID(taskId)),
            0u);
        auto run = std::async(std::launch::async, [taskId] { return DevBridge_RunDownloadTask(CKvID(taskId)); });
        const bool written = testsupport::waitFor([&] { return fs::exists(ready); });
        if (written && c.renamed)
            fs::rename(folder, renamed);
        // Written even when the wait failed, and before the assertion: leaving the test destroys
        // the future, which blocks until the run ends, and the downloader would still be waiting
        // for this file.
        testsupport::writeFileBytes(go, "");
        ASSERT_TRUE(written);
        EXPECT_EQ(run.get(), 0u);
        // The refusal is lifted once the run has ended, before the results are read.
        refusing.reset();

        const DownloadRecord done = task(taskId);
        EXPECT_EQ(done.state, 3);
        const fs::path now = c.renamed ? renamed : folder;
        EXPECT_EQ(fs::path(done.folder), now);
        const fs::path name(done.fileName);
        // In the refusing case fileName is a relative path with a subfolder, and rfind with
        // position 0 tests that the subfolder's name starts with "ClipFetch-". Joined to the
        // record's folder it leads to the video in both cases.
        if (c.full)
            EXPECT_EQ(name.parent_path().string().rfind("ClipFetch-", 0), 0u) << name;
        else
            EXPECT_EQ(name, "clip.mp4");
        EXPECT_EQ(testsupport::readFileBytes(now / name), testsupport::videoBytes("mp4", 2000));
        EXPECT_EQ(done.fileSize, 2000);
    }
}

TEST_F(DevBridgeDownloads, AnImportThatFindsNoDeviceFailsTheTask)
{
    testsupport::DeviceFixture fixture;
    fixture.addDevice("phone", 1);
    RecordingSink sink;
    startLibrary(sink, fixture);
    tools.setScript(testsupport::downloadedVideo("Lost.mp4", 3000));
    // Device 1 is connected but the task asks for device 7, so the download itself works and the
    // import is what fails.
    ASSERT_EQ(DevBridge_AddDownloadTask(L"https://example.org/l", target.wstring().c_str(), CKvID(7), CKvID(77)), 0u);
    EXPECT_NE(DevBridge_RunDownloadTask(CKvID(77)), 0u);
    const TaskProgressRecord record = progress(77);
    EXPECT_NE(record.finished, 0);
    EXPECT_NE(record.failed, 0) << "no item failed, yet nothing reached a device";
    EXPECT_EQ(task(77).state, 2);
    DevBridge_Uninit();
}

TEST(DevBridgeRealDownload, AVideoFromALocalServerWithItsThumbnail)
{
    testsupport::OfflineDownloader downloader;
    ASSERT_TRUE(downloader.available()) << downloader.problem();
    const fs::path clip = testsupport::makeTempDir("clips") / "Sunset clip.mp4";
    ASSERT_TRUE(testsupport::makeVideo(clip, 320, 240, 2.0));
    testsupport::LocalHttpServer server;
    // The clip is served under another name than its file on disk, so the "sunset.mp4" expected
    // below can only come from the address.
    server.serve("/media/sunset.mp4", {200, testsupport::readFileBytes(clip)});
    const fs::path appData = testsupport::makeTempDir("appdata");
    ASSERT_EQ(DevBridge_SetDownloadDataDir(appData.wstring() + L"/"), 0u);
    const fs::path target = testsupport::makeTempDir("videos");

    const std::wstring url = fs::path(server.url("/media/sunset.mp4")).wstring();
    ASSERT_EQ(DevBridge_AddDownloadTask(url, target.wstring().c_str(), CKvID(-1), CKvID(31)), 0u);
    ASSERT_EQ(DevBridge_RunDownloadTask(CKvID(31)), 0u);

    std::list<DownloadRecord> history;
    ASSERT_EQ(DevBridge_GetDownloadHistory(&history), 0u);
    ASSERT_EQ(history.size(), 1u);
    // A reference into the history list, which must outlive it.
    const DownloadRecord& done = history.front();
    EXPECT_EQ(done.state, 3);
    EXPECT_EQ(done.fileName, L"sunset.mp4");
    EXPECT_EQ(testsupport::readFileBytes(target / "sunset.mp4"), testsupport::readFileBytes(clip));
    EXPECT_EQ(done.fileSize, static_cast<int64_t>(fs::file_size(clip)));
    const fs::path thumbnail(done.thumbnailPath);
    EXPECT_EQ(thumbnail.parent_path(), appData / "thumbnails");
    EXPECT_EQ(testsupport::readFileBytes(thumbnail).substr(0, 2), "\xFF\xD8") << "a JPEG";

    std::list<CKvVarValue> values;
    ASSERT_EQ(DevBridge_GetDownloadInfo(CKvID(31), {L"VIDEO_THUMBNAIL"}, &values), 0u);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(fs::path(values.front().wstr()), thumbnail);

    ASSERT_EQ(DevBridge_RemoveDownloadTask(CKvID(31)), 0u);
    EXPECT_FALSE(fs::exists(thumbnail)) << "the thumbnail goes with its task";
    EXPECT_TRUE(fs::exists(target / "sunset.mp4")) << "the video stays";
}

// Pages whose titles begin with dots or show nothing, downloaded to the PC
// by the system's real downloader, which titles the first video of a page
// "<page title> (1)": each video arrives under a name a file manager shows,
// and the record names it so.
TEST(DevBridgeRealDownload, ATitleThatWouldHideTheVideoGivesANameThatShows)
{
    testsupport::OfflineDownloader downloader;
    ASSERT_TRUE(downloader.available()) << downloader.problem();
    const fs::path clip = testsupport::makeTempDir("clips") / "clip.mp4";
    ASSERT_TRUE(testsupport::makeVideo(clip, 320, 240, 1.0));
    testsupport::LocalHttpServer server;
    server.serve("/v/clip.mp4", {200, testsupport::readFileBytes(clip)});
    ASSERT_EQ(DevBridge_SetDownloadDataDir(testsupport::makeTempDir("appdata").wstring() + L"/"), 0u);
    const std::string zeroWidthSpace = "\xE2\x80\x8B";
    struct Row
    {
        std::string title;
        std::wstring arrives;
    };
    // " (1)" is added to the title, then whatever would hide the name is dropped from its front:
    // "...Title (1)" loses its dots, ". word (1)" its dot and space, and zero-width spaces go
    // along with a dot behind them. A title of nothing but those leaves "(1)".
    const Row rows[] = {
        {"...Title", L"Title (1).mp4"},
        {".hidden", L"hidden (1).mp4"},
        {". word", L"word (1).mp4"},
        {zeroWidthSpace + ".hidden", L"hidden (1).mp4"},
        {zeroWidthSpace + zeroWidthSpace + zeroWidthSpace, L"(1).mp4"},
    };
    int32_t task = 40;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        // The page takes the number before the increment below: page40.html belongs to task 41.
        const std::string page = "/v/page" + std::to_string(task) + ".html";
        // The relative source resolves against the page's own path, giving the /v/clip.mp4 served
        // above.
        server.serve(page, {200, "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + row.title
                                     + "</title></head><body><video controls><source src=\"clip.mp4\" "
                                       "type=\"video/mp4\"></video></body></html>"});
        // A folder for each row, because two rows arrive as "hidden (1).mp4" and the second would
        // get another name in a shared folder.
        const fs::path target = testsupport::makeTempDir("videos");
        ASSERT_EQ(DevBridge_AddDownloadTask(fs::path(server.url(page)).wstring(), target.wstring().c_str(), CKvID(-1),
                                            CKvID(++task)),
                  0u);
        ASSERT_EQ(DevBridge_RunDownloadTask(CKvID(task)), 0u);
        EXPECT_EQ(downloadRecord(task).state, 3);
        EXPECT_EQ(downloadRecord(task).fileName, row.arrives);
        EXPECT_EQ(testsupport::entryNames(target), std::vector<std::string>{fs::path(row.arrives).string()});
        // Compared inside EXPECT_TRUE, so a mismatch does not print two whole videos.
        EXPECT_TRUE(testsupport::readFileBytes(target / row.arrives) == testsupport::readFileBytes(clip)) << "whole";
    }
    DevBridge_Uninit();
}

// Task ids are milliseconds modulo 10^9, so a later task may have a smaller
// id: the history keeps the order the tasks were added in.
TEST_F(DevBridgeDownloads, TheHistoryKeepsTheOrderOfTheDownloads)
{
    const fs::path appdata = testsupport::makeTempDir("appdata");
    ASSERT_EQ(DevBridge_SetDownloadDataDir(appdata.wstring()), 0u);
    // Added out of numeric order: sorting by id would put 12 first and 999999990 last.
    for (int32_t id : {999999990, 12, 400})
        ASSERT_EQ(DevBridge_AddDownloadTask(L"https://example.org/" + std::to_wstring(id), target.wstring().c_str(),
                                            CKvID(-1), CKvID(id)),
                  0u);
    ASSERT_EQ(DevBridge_RemoveDownloadTask(CKvID(12)), 0u);
    // The smallest id is added last, after a removal from the middle, and must come at the end,
    // neither sorted to the front nor put in the freed place.
    ASSERT_EQ(DevBridge_AddDownloadTask(L"https://example.org/3", target.wstring().c_str(), CKvID(-1), CKvID(3)), 0u);
    const auto ids = [] {
        std::list<DownloadRecord> history;
        EXPECT_EQ(DevBridge_GetDownloadHistory(&history), 0u);
        std::vector<int32_t> out;
        for (const DownloadRecord& r : history)
            out.push_back(r.taskId);
        return out;
    };
    EXPECT_EQ(ids(), (std::vector<int32_t>{999999990, 400, 3}));
    // As read back at the next start.
    ASSERT_EQ(DevBridge_SetDownloadDataDir(testsupport::makeTempDir("other").wstring()), 0u);
    ASSERT_EQ(DevBridge_SetDownloadDataDir(appdata.wstring()), 0u);
    EXPECT_EQ(ids(), (std::vector<int32_t>{999999990, 400, 3}));
}

TEST_F(DevBridgeDownloads, AFolderWithALineFeedKeepsTheWholeHistory)
{
    const fs::path appdata = testsupport::makeTempDir("appdata");
    ASSERT_EQ(DevBridge_SetDownloadDataDir(appdata.wstring()), 0u);
    // After its line feeds the folder name imitates a section heading and a TaskId entry. Stored
    // as it stands, it would put a line "TaskId=9" of its own into the history file. The tasks are
    // not run, so the folder need not exist.
    const std::wstring odd = target.wstring() + L"/new\nline [Task0]\nTaskId=9";
    ASSERT_EQ(DevBridge_AddDownloadTask(L"https://example.org/a", odd.c_str(), CKvID(-1), CKvID(301)), 0u);
    ASSERT_EQ(DevBridge_AddDownloadTask(L"https://example.org/b", target.wstring().c_str(), CKvID(-1), CKvID(302)), 0u);
    // Another folder and back: the history is read from its file again, as at the next start.
    ASSERT_EQ(DevBridge_SetDownloadDataDir(testsupport::makeTempDir("other").wstring()), 0u);
    ASSERT_EQ(DevBridge_SetDownloadDataDir(appdata.wstring()), 0u);
    std::list<DownloadRecord> history;
    ASSERT_EQ(DevBridge_GetDownloadHistory(&history), 0u);
    // Exactly two: the imitation adds no task, and the task stored after the odd folder is not
    // lost.
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history.front().taskId, 301);
    EXPECT_EQ(history.front().folder, odd);
    EXPECT_EQ(history.back().url, L"https://example.org/b");
}
