#include "HeldEntry.h"
#include "KvClipFetch.h"
#include "WideText.h"

#include "support/ChildProcess.h"
#include "support/FakeTools.h"
#include "support/ForkedChild.h"
#include "support/MediaFiles.h"
#include "support/RefusingFolder.h"
#include "support/TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <unistd.h>

namespace fs = std::filesystem;
using testsupport::waitFor;

namespace {

// youtube-dl's name template in a folder this process holds open: the
// title cut at 47 characters.
testing::Matcher<std::string> heldFolderTemplate()
{
    return testing::MatchesRegex("/proc/" + std::to_string(::getpid()) + "/fd/[0-9]+/%\\(title\\)\\.47s\\.%\\(ext\\)s");
}

// Bytes that differ from their neighbours, so that a misplaced block shows.
std::string videoBytes(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131) ^ (i >> 9));
    return bytes;
}

class ClipFetchTest : public testing::Test
{
protected:
    ClipFetchTest()
    {
        tools.add("youtube-dl");
        para.url = L"https://example.invalid/watch?v=1";
        para.outDir = outDir.wstring();
        para.progressBlock = &block;
    }

    CKvClipFetchPara current()
    {
        CKvClipFetchPara out;
        EXPECT_EQ(fetch->GetDownloadPara(&out), &out);
        return out;
    }

    bool waitForState(ToolRunState state)
    {
        return waitFor([&] { return current().state == state; });
    }

    bool waitUntilIdle()
    {
        return waitFor([&] { return !fetch->IsDownloading(); });
    }

    void release() { testsupport::writeFileBytes(tools.folder() / "go", ""); }
    std::string releaseCommand() const { return "await " + (tools.folder() / "go").string() + "\n"; }

    testsupport::FakeToolFolder tools;
    fs::path outDir = testsupport::makeTempDir("videos");
    TaskProgressBlock block;
    CKvClipFetchPara para;
    std::unique_ptr<CKvClipFetch> fetch = std::make_unique<CKvClipFetch>();
};

TEST_F(ClipFetchTest, DownloadReportsProgressAndPublishesTheFile)
{
    tools.setScript("print [download] Destination: {dir:-o}/clip.mp4\\n\n"
                    "print [download]  45.3% of 1.00MiB at 1.00MiB/s\\r\n"
                    + releaseCommand()
                    + "write {dir:-o}/clip.mp4 1000\n"
                      "write {dir:-o}/clip.en.vtt 10\n"
                      "print [download] 100% of 1.00MiB in 00:01\\n\n");
    ASSERT_NE(fetch->StartDownload(&para), 0);
    EXPECT_TRUE(fetch->IsDownloading());

    ASSERT_TRUE(waitFor([&] { return current().progress == 45; }));
    EXPECT_EQ(current().state, ToolRunProgress);
    TaskProgressRecord running = block.snapshot();
    EXPECT_EQ(running.total, 100);
    EXPECT_EQ(running.done, 45);
    EXPECT_EQ(running.finished, 0);
    EXPECT_EQ(running.phase, PhaseInitial); // never written by the library

    release();
    ASSERT_TRUE(waitUntilIdle());
    CKvClipFetchPara done = current();
    EXPECT_EQ(done.state, ToolRunDone);
    EXPECT_EQ(done.progress, 100);
    EXPECT_EQ(done.url, para.url); // the record stays after the download
    TaskProgressRecord finished = block.snapshot();
    EXPECT_EQ(finished.done, 100);
    EXPECT_EQ(finished.finished, 1);
    EXPECT_THAT(testsupport::entryNames(outDir), testing::UnorderedElementsAre("clip.mp4", "clip.en.vtt"));
    EXPECT_EQ(fs::file_size(outDir / "clip.mp4"), 1000u);
}

TEST_F(ClipFetchTest, DownloaderGetsItsArgumentsAsAList)
{
    tools.setScript("");
    para.url = L"https://example.invalid/v?a=1&b=\"two words\" ü";
    ASSERT_NE(fetch->StartDownload(&para), 0);
    ASSERT_TRUE(waitUntilIdle());

    std::vector<std::string> args = tools.recordedArguments();
    ASSERT_EQ(args.size(), 10u);
    EXPECT_THAT(std::vector<std::string>(args.begin(), args.begin() + 6),
                testing::ElementsAre("-f", "best", "-i", "--no-playlist", "--all-subs", "-o"));
    // Its names lead into a folder this process holds open, whatever becomes of the folder's path.
    EXPECT_THAT(args[6], heldFolderTemplate());
    EXPECT_THAT(std::vector<std::string>(args.begin() + 7, args.end()),
                testing::ElementsAre("--no-playlist", "--", "https://example.invalid/v?a=1&b=\"two words\" \xC3\xBC"));
    // A download that produced no file has failed.
    EXPECT_EQ(current().state, ToolRunFailed);
    EXPECT_TRUE(testsupport::entryNames(outDir).empty());
}

TEST_F(ClipFetchTest, FailingDownloaderLeavesNoPartialFile)
{
    tools.setScript("write {dir:-o}/clip.mp4.part 500\n"
                    "write {dir:-o}/clip.mp4 500\n"
                    "print [download]  20.0% of 1MiB\\r\n"
                    "eprint ERROR: Unable to download webpage\\n\n"
                    "exit 1\n");
    ASSERT_NE(fetch->StartDownload(&para), 0);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(current().state, ToolRunFailed);
    EXPECT_EQ(current().progress, 0);
    EXPECT_EQ(block.snapshot().finished, 1);
    EXPECT_TRUE(testsupport::entryNames(outDir).empty());
}

// A failed download keeps the downloader's word of why: the message of its
// last error line, on one line, cut at a whole character; one that fails
// without an error line and one that finishes keep none.
TEST_F(ClipFetchTest, AFailedDownloadKeepsTheDownloadersLastErrorMessage)
{
    std::string umlauts;
    for (int i = 0; i < 300; ++i)
        umlauts += "\xC3\xBC";
    struct Case
    {
        const char* name;
        std::string script;
        std::wstring failure;
        ToolRunState state;
    };
    const Case cases[] = {
        {"an error line", "eprint ERROR: [generic] Unable to download webpage: HTTP Error 404: Not Found\\n\nexit 1\n",
         L"[generic] Unable to download webpage: HTTP Error 404: Not Found", ToolRunFailed},
        {"the last of two", "eprint ERROR: first\\nWARNING: retrying\\nERROR: second\\r\nexit 1\n", L"second",
         ToolRunFailed},
        {"no error line", "eprint something went wrong\\n\nexit 1\n", L"", ToolRunFailed},
        {"a control character", "eprint ERROR: a\\tb\\n\nexit 1\n", L"a b", ToolRunFailed},
        {"an overlong message", "eprint ERROR: a" + umlauts + "\\n\nexit 1\n", L"a" + std::wstring(255, L'\u00FC'),
         ToolRunFailed},
        {"a finished download",
         "eprint ERROR: fragment 3 not found, skipping\\n\n" + testsupport::downloadedVideo("clip.mp4", 64), L"",
         ToolRunDone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tools.setScript(c.script);
        ASSERT_NE(fetch->StartDownload(&para), 0);
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(current().state, c.state);
        EXPECT_EQ(current().failure, c.failure);
    }
}

TEST_F(ClipFetchTest, CancelEndsTheDownloaderAndRemovesItsFiles)
{
    tools.setScript("write {dir:-o}/clip.mp4.part 500\n"
                    "print [download]  30.0% of 1MiB\\r\n"
                    "hang\n");
    ASSERT_NE(fetch->StartDownload(&para), 0);
    ASSERT_TRUE(waitForState(ToolRunProgress));
    int pid = tools.recordedPid();
    ASSERT_TRUE(testsupport::processExists(pid));

    fetch->CancelDownload();
    EXPECT_FALSE(fetch->IsDownloading());
    EXPECT_FALSE(testsupport::processExists(pid)); // killed and reaped
    EXPECT_EQ(current().state, ToolRunFailed);
    EXPECT_EQ(block.snapshot().finished, 1);
    EXPECT_TRUE(testsupport::entryNames(outDir).empty());

    // A later download starts afresh.
    tools.setScript(testsupport::downloadedVideo("again.mp4", 5));
    ASSERT_NE(fetch->StartDownload(&para), 0);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(current().state, ToolRunDone);
    EXPECT_THAT(testsupport::entryNames(outDir), testing::ElementsAre("again.mp4"));
}

// A download whose guard is killed (kill -9, the out-of-memory killer) fails
// and publishes nothing, and nothing the downloader started runs on: not the
// ffmpeg of an HLS stream, nor a helper that left its process group.
TEST_F(ClipFetchTest, ADownloadWhoseGuardIsKilledLeavesNothingRunning)
{
    tools.setScript(tools.startingHelpers("print [download] Destination: {dir:-o}/clip.mp4\\n\n"
                                          "write {dir:-o}/clip.mp4 500\n"
                                          "print [download]  30.0% of 1MiB\\r\n"
                                          "hang\n"));
    ASSERT_NE(fetch->StartDownload(&para), 0);
    ASSERT_TRUE(waitForState(ToolRunProgress));
    const std::vector<int> started = tools.recordedProcesses();
    ASSERT_EQ(started.size(), 4u);
    const std::vector<int> guards = testsupport::childProcesses(::getpid());
    ASSERT_EQ(guards.size(), 1u);

    ::kill(guards.front(), SIGKILL);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(current().state, ToolRunFailed);
    EXPECT_EQ(block.snapshot().finished, 1);
    EXPECT_TRUE(testsupport::entryNames(outDir).empty());
    EXPECT_TRUE(testsupport::processesEnded(started)) << "a process the downloader started outlived its download";
    testsupport::killStillRunning(started); // not left behind by this test
}

TEST_F(ClipFetchTest, StartWhileBusyIsRefusedAndChangesNothing)
{
    tools.setScript("hang\n");
    ASSERT_NE(fetch->StartDownload(&para), 0);
    ASSERT_TRUE(waitForState(ToolRunStarted));
    CKvClipFetchPara other;
    other.url = L"https://example.invalid/other";
    other.outDir = outDir.wstring();
    EXPECT_EQ(fetch->StartDownload(&other), 0);
    EXPECT_EQ(current().url, para.url);
    EXPECT_TRUE(fetch->IsDownloading());
    fetch->CancelDownload();
}

TEST_F(ClipFetchTest, MissingDownloaderFails)
{
    testsupport::FakeToolFolder empty;
    ASSERT_NE(fetch->StartDownload(&para), 0);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(current().state, ToolRunFailed);
    EXPECT_EQ(block.snapshot().finished, 1);
    EXPECT_TRUE(testsupport::entryNames(outDir).empty());
}

TEST_F(ClipFetchTest, SettingChoosesTheDownloader)
{
    testsupport::FakeToolFolder onlyYtDlp;
    onlyYtDlp.add("yt-dlp");
    onlyYtDlp.setScript("write {dir:-o}/clip.mp4 3\nappend {arg:after_move:filepath} {dir:-o}/clip.mp4\\n\n");
    ASSERT_NE(fetch->StartDownload(&para), 0); // youtube-dl missing: yt-dlp
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(current().state, ToolRunDone);

    setenv("KV_CLIPFETCH_DOWNLOADER", "youtube-dl", 1);
    ASSERT_NE(fetch->StartDownload(&para), 0);
    ASSERT_TRUE(waitUntilIdle());
    unsetenv("KV_CLIPFETCH_DOWNLOADER");
    EXPECT_EQ(current().state, ToolRunFailed);
}

TEST_F(ClipFetchTest, UnusableTargetFolderFailsAtOnce)
{
    tools.setScript("");
    for (const fs::path& target : {outDir / "missing", outDir / "file.txt", fs::path()}) {
        testsupport::writeFileBytes(outDir / "file.txt", "x");
        para.outDir = target.wstring();
        EXPECT_EQ(fetch->StartDownload(&para), 0) << target;
        EXPECT_FALSE(fetch->IsDownloading());
        EXPECT_EQ(current().state, ToolRunFailed) << target;
        EXPECT_EQ(block.snapshot().finished, 1);
    }
    EXPECT_TRUE(tools.recordedArguments().empty()); // never started
}

// The target folder already holds files of the downloaded video's names
// (the user's own, a link someone planted, a folder): the download takes
// the next free name, "Name (1).ext", and succeeds; nothing is replaced.
// Its subtitles follow the name the video took.
TEST_F(ClipFetchTest, ADownloadNeverReplacesAFileAndTakesTheNextFreeName)
{
    testsupport::writeFileBytes(outDir / "Holiday.mp4", "the user's own");
    testsupport::writeFileBytes(outDir / "Holiday.en.vtt", "the user's subtitles");
    fs::create_symlink("/nonexistent/planted", outDir / "Holiday (2).mp4");
    fs::create_directory(outDir / "Holiday (3).mp4");
    for (const char* expected : {"Holiday (1).mp4", "Holiday (4).mp4"}) {
        tools.setScript(testsupport::downloadedVideo("Holiday.mp4", 1000) + "write {dir:-o}/Holiday.en.vtt 10\n");
        ASSERT_NE(fetch->StartDownload(&para), 0);
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(current().state, ToolRunDone) << expected;
        ASSERT_TRUE(fs::is_regular_file(outDir / expected));
        EXPECT_EQ(fs::file_size(outDir / expected), 1000u);
    }
    EXPECT_EQ(testsupport::readFileBytes(outDir / "Holiday.mp4"), "the user's own");
    EXPECT_EQ(testsupport::readFileBytes(outDir / "Holiday.en.vtt"), "the user's subtitles");
    EXPECT_TRUE(fs::is_symlink(outDir / "Holiday (2).mp4"));
    EXPECT_EQ(fs::read_symlink(outDir / "Holiday (2).mp4"), "/nonexistent/planted");
    EXPECT_TRUE(fs::is_directory(outDir / "Holiday (3).mp4"));
    EXPECT_THAT(testsupport::entryNames(outDir),
                testing::UnorderedElementsAre("Holiday.mp4", "Holiday.en.vtt", "Holiday (1).mp4", "Holiday (1).en.vtt",
                                              "Holiday (2).mp4", "Holiday (3).mp4", "Holiday (4).mp4",
                                              "Holiday (4).en.vtt"));
}

// The download is the media file the downloader names, never a side file
// (a subtitle), whatever their names; youtube-dl names it in its output,
// yt-dlp in the file it is asked to write the path to. What the downloader
// left of its work beside it (fragments, its note of them) stays behind.
TEST_F(ClipFetchTest, TheDownloadIsTheMediaFileTheDownloaderNames)
{
    struct Case
    {
        const char* downloader;
        std::string script;
    };
    const std::string leftBeside = "write {dir:-o}/Trip.mp4.part-Frag3 10\nwrite {dir:-o}/Trip.f137.mp4.part-Frag1 10\n"
                                   "write {dir:-o}/Trip.mp4.ytdl 2\n";
    const Case cases[] = {
        {"youtube-dl", "write {dir:-o}/Trip.zh-Hans.vtt 38\n" + testsupport::downloadedVideo("Trip.mp4", 3000)
                           + "write {dir:-o}/Trip.zh-Hant.vtt 38\n" + leftBeside},
        {"yt-dlp", "write {dir:-o}/Trip.zh-Hans.vtt 38\nwrite {dir:-o}/Trip.mp4 3000\n"
                   "print [download] Destination: {dir:-o}/Trip.zh-Hant.vtt\\n\nwrite {dir:-o}/Trip.zh-Hant.vtt 38\n"
                       + leftBeside + "append {arg:after_move:filepath} {dir:-o}/Trip.mp4\\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.downloader);
        const fs::path target = testsupport::makeTempDir("videos");
        testsupport::FakeToolFolder only;
        only.add(c.downloader);
        only.setScript(c.script);
        para.outDir = target.wstring();
        ASSERT_NE(fetch->StartDownload(&para), 0);
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(current().state, ToolRunDone);
        EXPECT_EQ(current().file, (target / "Trip.mp4").wstring());
        EXPECT_THAT(testsupport::entryNames(target),
                    testing::UnorderedElementsAre("Trip.mp4", "Trip.zh-Hans.vtt", "Trip.zh-Hant.vtt"));
    }
}

// yt-dlp saves the video under a name of its own and reports its title: the
// video takes the title as its name, with its subtitles, cut at a whole
// character to what the folder takes with the longest subtitle suffix (255
// bytes); a title that cannot stand as a name leaves the video its own.
TEST_F(ClipFetchTest, TheVideoTakesItsTitleCutToWhatTheFolderTakes)
{
    const auto repeated = [](const std::string& character, int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += character;
        return text;
    };
    const std::string sun = "\xE6\x97\xA5"; // U+65E5, 3 bytes
    const std::string smile = "\xF0\x9F\x98\x80"; // U+1F600, 4 bytes
    struct Case
    {
        std::string title;
        std::vector<std::string> subtitles; // languages
        std::string stem; // of the names published
    };
    const Case cases[] = {
        {"Trip", {"en"}, "Trip"},
        // 330 bytes: 81 characters (243 bytes) leave room for ".zh-Hans.vtt".
        {repeated(sun, 110), {"en", "zh-Hans"}, repeated(sun, 81)},
        {repeated(sun, 110), {}, repeated(sun, 83)},
        {repeated(smile, 100), {"en"}, repeated(smile, 62)},
        {repeated("a", 300), {"en"}, repeated("a", 248)},
        {"..", {"en"}, "video"},
        {"", {}, "video"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const fs::path target = testsupport::makeTempDir("videos");
        testsupport::FakeToolFolder only;
        only.add("yt-dlp");
        std::string script = "write {dir:-o}/video.mp4 3000\n";
        for (const std::string& language : c.subtitles)
            script += "write {dir:-o}/video." + language + ".vtt 38\n";
        only.setScript(script + "append {arg:after_move:filepath} {dir:-o}/video.mp4\\n\n"
                       + "append {arg:after_move:%(title)S} " + c.title + "\\n\n");
        para.outDir = target.wstring();
        ASSERT_NE(fetch->StartDownload(&para), 0);
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(current().state, ToolRunDone);
        EXPECT_EQ(widetext::toUtf8(current().file), (target / (c.stem + ".mp4")).string());
        std::vector<std::string> names = {c.stem + ".mp4"};
        for (const std::string& language : c.subtitles)
            names.push_back(c.stem + "." + language + ".vtt");
        EXPECT_THAT(testsupport::entryNames(target), testing::UnorderedElementsAreArray(names));
        EXPECT_EQ(fs::file_size(target / names.front()), 3000u);
    }
}

// A title that begins with dots would hide the video in a file manager, one
// of characters that show nothing would show no name: the video arrives
// under what shows of its title, else under its own name, else "Untitled",
// whether yt-dlp reports the title or youtube-dl names the video after it.
TEST_F(ClipFetchTest, TheVideoArrivesUnderANameThatShows)
{
    const std::string zeroWidthSpace = "\xE2\x80\x8B";
    const std::string ytDlpReport = "write {dir:-o}/video.mp4 3000\n"
                                    "append {arg:after_move:filepath} {dir:-o}/video.mp4\\n\n"
                                    "append {arg:after_move:%(title)S} ";
    struct Case
    {
        const char* downloader;
        std::string title; // yt-dlp's report; youtube-dl's name of the video
        std::string arrives;
    };
    const Case cases[] = {
        {"yt-dlp", "...Title", "Title.mp4"},
        {"yt-dlp", ".hidden", "hidden.mp4"},
        {"yt-dlp", ". word", "word.mp4"},
        {"yt-dlp", zeroWidthSpace + ".hidden", "hidden.mp4"},
        {"yt-dlp", zeroWidthSpace + zeroWidthSpace + zeroWidthSpace, "video.mp4"},
        {"youtube-dl", "...Title.mp4", "Title.mp4"},
        {"youtube-dl", ".hidden.mp4", "hidden.mp4"},
        {"youtube-dl", zeroWidthSpace + zeroWidthSpace + ".mp4", "Untitled.mp4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.downloader) + " " + c.title);
        const fs::path target = testsupport::makeTempDir("videos");
        testsupport::FakeToolFolder only;
        only.add(c.downloader);
        only.setScript(std::string(c.downloader) == "yt-dlp" ? ytDlpReport + c.title + "\\n\n"
                                                             : testsupport::downloadedVideo(c.title, 3000));
        para.outDir = target.wstring();
        ASSERT_NE(fetch->StartDownload(&para), 0);
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(current().state, ToolRunDone);
        EXPECT_EQ(widetext::toUtf8(current().file), (target / c.arrives).string());
        EXPECT_EQ(testsupport::entryNames(target), std::vector<std::string>{c.arrives});
        EXPECT_EQ(testsupport::readFileBytes(target / c.arrives).size(), 3000u);
    }
}

// A download whose downloader ends well but names no file, a file that is
// not there, or what it leaves on the way (a partial file, a fragment, its
// note of the fragments), has failed: nothing is published.
TEST_F(ClipFetchTest, ADownloadWithoutANamedFileFails)
{
    const std::string scripts[] = {
        "write {dir:-o}/clip.mp4 10\n",
        "print [download] Destination: {dir:-o}/gone.mp4\\n\nwrite {dir:-o}/clip.mp4 10\n",
        "print [download] Destination: {dir:-o}/../../escape.mp4\\n\nwrite {dir:-o}/clip.mp4 10\n",
        "print [download] Destination: {dir:-o}/clip.mp4.part\\n\nwrite {dir:-o}/clip.mp4.part 10\n",
        "print [download] Destination: {dir:-o}/clip.mp4.part-Frag3\\n\nwrite {dir:-o}/clip.mp4.part-Frag3 10\n",
        "print [download] Destination: {dir:-o}/clip.mp4.ytdl\\n\nwrite {dir:-o}/clip.mp4.ytdl 10\n",
    };
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        tools.setScript(script);
        ASSERT_NE(fetch->StartDownload(&para), 0);
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(current().state, ToolRunFailed);
        EXPECT_TRUE(current().file.empty());
        EXPECT_TRUE(testsupport::entryNames(outDir).empty());
    }
}

// Any folder name works: "%" in the folder is no part of the downloader's
// name template.
TEST_F(ClipFetchTest, PercentSignsOfTheFolderAreNoPartOfTheNameTemplate)
{
    tools.setScript("");
    for (const char* name : {"x%(id)sy", "a%%b", "100%"}) {
        SCOPED_TRACE(name);
        const fs::path folder = outDir / name;
        fs::create_directory(folder);
        para.outDir = folder.wstring();
        ASSERT_NE(fetch->StartDownload(&para), 0);
        ASSERT_TRUE(waitUntilIdle());
        const std::vector<std::string> args = tools.recordedArguments();
        const auto o = std::find(args.begin(), args.end(), "-o");
        ASSERT_NE(o, args.end());
        ASSERT_NE(o + 1, args.end());
        EXPECT_THAT(o[1], heldFolderTemplate()) << "nothing of the folder's name";
    }
}

// The target folder changes under a running download: it refuses no-replace
// renames and links (FUSE, network and shared folders), also takes no new
// file (full), is renamed or deleted before the downloader ends. The
// finished video reaches the folder under a free name, or where it cannot
// take one is kept in a visible folder there; a deleted folder fails the
// download. The user's files, a link planted under the next free name
// included, stay as they were.
TEST_F(ClipFetchTest, AFinishedDownloadOutlivesChangesOfItsFolder)
{
    enum Change
    {
        Refusing = 1,
        Full = 2,
        Renamed = 4,
        Deleted = 8
    };
    struct Case
    {
        const char* name;
        int changes;
        ToolRunState state;
        bool kept;
    };
    const Case cases[] = {
        {"refuses no-replace renames and links", Refusing, ToolRunDone, false},
        {"refuses them and new files", Refusing | Full, ToolRunDone, true},
        {"is renamed", Renamed, ToolRunDone, false},
        {"is renamed and refuses them", Renamed | Refusing, ToolRunDone, false},
        {"is deleted", Deleted, ToolRunFailed, false},
    };
    const std::string video = videoBytes((3u << 20) + 123);
    const fs::path source = testsupport::makeTempDir("source") / "video";
    testsupport::writeFileBytes(source, video);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path parent = testsupport::makeTempDir("videos");
        const fs::path target = parent / "My videos";
        const fs::path renamed = parent / "Renamed videos";
        fs::create_directory(target);
        testsupport::writeFileBytes(target / "Holiday.mp4", "the user's own");
        testsupport::writeFileBytes(target / "Holiday.en.vtt", "the user's subtitles");
        testsupport::writeFileBytes(parent / "elsewhere.txt", "the user's other file");
        fs::create_symlink(parent / "elsewhere.txt", target / "Holiday (1).mp4");
        const fs::path ready = tools.folder() / "ready";
        fs::remove(ready);
        fs::remove(tools.folder() / "go");
        tools.setScript("print [download] Destination: {tdir:-o}/Holiday.mp4\\n\n"
                        "copy {tdir:-o}/Holiday.mp4 "
                        + source.string()
                        + "\n"
                          "append {tdir:-o}/Holiday.en.vtt WEBVTT downloaded\n"
                          "write "
                        + ready.string() + " 0\n" + releaseCommand());
        std::optional<testsupport::RefusingFolder> refusing;
        if (c.changes & Refusing) {
            refusing.emplace(parent);
            ASSERT_TRUE(refusing->inEffect()) << "the test program runs without the refusing-folder shim";
            if (c.changes & Full)
                refusing->refuseNewFiles();
        }
        para.outDir = target.wstring();
        ASSERT_NE(fetch->StartDownload(&para), 0);
        ASSERT_TRUE(waitFor([&] { return fs::exists(ready); }));
        if (c.changes & Renamed)
            fs::rename(target, renamed);
        if (c.changes & Deleted)
            fs::remove_all(target);
        release();
        ASSERT_TRUE(waitUntilIdle());
        refusing.reset();

        const CKvClipFetchPara done = current();
        EXPECT_EQ(done.state, c.state);
        EXPECT_EQ(done.kept, c.kept);
        if (c.changes & Deleted) {
            EXPECT_TRUE(done.file.empty());
            EXPECT_FALSE(fs::exists(target));
            continue;
        }
        const fs::path folder = (c.changes & Renamed) ? renamed : target;
        EXPECT_FALSE(fs::exists((c.changes & Renamed) ? target : renamed));
        EXPECT_EQ(testsupport::readFileBytes(folder / "Holiday.mp4"), "the user's own");
        EXPECT_EQ(testsupport::readFileBytes(folder / "Holiday.en.vtt"), "the user's subtitles");
        EXPECT_EQ(fs::read_symlink(folder / "Holiday (1).mp4"), parent / "elsewhere.txt");
        EXPECT_EQ(testsupport::readFileBytes(parent / "elsewhere.txt"), "the user's other file");
        const fs::path file(done.file);
        if (c.kept) {
            const std::string keptFolder = file.parent_path().filename().string();
            EXPECT_EQ(keptFolder.rfind("ClipFetch-", 0), 0u) << file;
            EXPECT_EQ(file.parent_path().parent_path(), folder);
            EXPECT_EQ(file.filename(), "Holiday.mp4");
            EXPECT_THAT(testsupport::entryNames(folder),
                        testing::UnorderedElementsAre("Holiday.mp4", "Holiday.en.vtt", "Holiday (1).mp4", keptFolder));
            EXPECT_THAT(testsupport::entryNames(file.parent_path()),
                        testing::UnorderedElementsAre("Holiday.mp4", "Holiday.en.vtt"));
            EXPECT_EQ(testsupport::readFileBytes(file.parent_path() / "Holiday.en.vtt"), "WEBVTT downloaded");
        } else {
            EXPECT_EQ(file, folder / "Holiday (2).mp4");
            EXPECT_THAT(testsupport::entryNames(folder),
                        testing::UnorderedElementsAre("Holiday.mp4", "Holiday.en.vtt", "Holiday (1).mp4",
                                                      "Holiday (2).mp4", "Holiday (2).en.vtt"));
            EXPECT_EQ(testsupport::readFileBytes(folder / "Holiday (2).en.vtt"), "WEBVTT downloaded");
        }
        EXPECT_TRUE(testsupport::readFileBytes(file) == video) << file;
    }
}

// What downloads killed part-way left in the target folder, their hidden
// staging folders (empty, or with partial files, fragments and subtitles),
// goes when the next download there starts. A staging folder another
// download holds, here in another process, stays, as do a kept video whose
// folder could not be shown and whatever else bears the name without being
// such a folder: a user's folder whose name merely starts the same way; the
// other download's folder goes once that process was killed.
TEST_F(ClipFetchTest, ADownloadRemovesWhatKilledDownloadsLeftInItsFolder)
{
    testsupport::ForkedChild other([&] {
        kvplatform::HeldEntry held;
        const kvplatform::UniqueFd folder(::open(outDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!held.create(folder.get(), {kvplatform::HeldNameForm::Kind::Folder, ".ClipFetch-"}))
            return 1;
        testsupport::ForkedChild::say(held.name() + "\n");
        for (;;) // until killed
            ::pause();
    });
    ASSERT_TRUE(other.waitFor("\n", std::chrono::seconds(30)));
    const std::string held = other.output().substr(0, other.output().find('\n'));

    const std::vector<std::string> usersFolders = {".ClipFetch-short",   ".ClipFetch-Fold3r.x",
                                                   ".ClipFetch-Empty12", ".ClipFetch-Empty1-mine",
                                                   ".ClipFetch-Emp.y1",  "ClipFetch-Empty1"};
    for (const std::string& left : usersFolders)
        fs::create_directory(outDir / left);
    for (const char* left :
         {".ClipFetch-Empty1", ".ClipFetch-Part22", ".ClipFetch-Frag44", ".ClipFetch-Ytdl55", ".ClipFetch-Kept33"})
        fs::create_directory(outDir / left);
    testsupport::writeFileBytes(outDir / ".ClipFetch-Part22" / "Trip.mp4.part", "partial");
    testsupport::writeFileBytes(outDir / ".ClipFetch-Part22" / "Trip.en.vtt", "WEBVTT");
    // Fragments of a stream, and the downloader's note of them, alone.
    testsupport::writeFileBytes(outDir / ".ClipFetch-Frag44" / "Trip.mp4.part-Frag3", "fragment");
    testsupport::writeFileBytes(outDir / ".ClipFetch-Frag44" / "Trip.f137.mp4.part-Frag1", "fragment");
    testsupport::writeFileBytes(outDir / ".ClipFetch-Ytdl55" / "Trip.mp4.ytdl", "{}");
    testsupport::writeFileBytes(outDir / ".ClipFetch-Kept33" / "Trip.mp4", "kept video");
    testsupport::writeFileBytes(outDir / ".ClipFetch-Kept33" / "Trip.en.vtt", "WEBVTT");
    testsupport::writeFileBytes(outDir / ".ClipFetch-File44", "the user's file");
    const fs::path elsewhere = testsupport::makeTempDir("elsewhere");
    testsupport::writeFileBytes(elsewhere / "mine.txt", "the user's other file");
    fs::create_directory_symlink(elsewhere, outDir / ".ClipFetch-Link55");

    tools.setScript(testsupport::downloadedVideo("clip.mp4", 10));
    ASSERT_NE(fetch->StartDownload(&para), 0);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(current().state, ToolRunDone);
    std::vector<std::string> stay = usersFolders;
    stay.insert(stay.end(), {"clip.mp4", held, ".ClipFetch-Kept33", ".ClipFetch-File44", ".ClipFetch-Link55"});
    EXPECT_THAT(testsupport::entryNames(outDir), testing::UnorderedElementsAreArray(stay));
    EXPECT_EQ(testsupport::readFileBytes(outDir / ".ClipFetch-Kept33" / "Trip.mp4"), "kept video");
    EXPECT_EQ(testsupport::readFileBytes(elsewhere / "mine.txt"), "the user's other file");

    other.kill();
    ASSERT_NE(fetch->StartDownload(&para), 0);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(fs::exists(outDir / held)) << "no process holds it any more";
    EXPECT_TRUE(fs::exists(outDir / "clip (1).mp4"));
}

// A name at the length limit taken a hundred times: "Name (100).mp4" would
// be too long, so the name loses the end of its stem, at a whole UTF-8
// character, and the download takes it.
TEST_F(ClipFetchTest, ALongNameTakenAHundredTimesIsShortenedToFit)
{
    struct Case
    {
        std::string character; // the stem is made of it
        std::size_t keptBytes; // of the stem in "stem (100).mp4"
    };
    const Case cases[] = {{"a", 245}, {"\xC3\xA9", 244}, {"\xE6\x97\xA5", 243}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        const fs::path target = testsupport::makeTempDir("videos");
        std::string stem;
        while (stem.size() < 246)
            stem += c.character;
        ASSERT_EQ(stem.size(), 246u);
        const std::string wanted = stem + ".mp4";
        const auto taken = [&](int n) { return n == 0 ? wanted : stem + " (" + std::to_string(n) + ").mp4"; };
        for (int n = 0; n < 100; ++n)
            testsupport::writeFileBytes(target / taken(n), "the user's " + std::to_string(n));
        tools.setScript(testsupport::downloadedVideo(wanted, 1000));
        para.outDir = target.wstring();
        ASSERT_NE(fetch->StartDownload(&para), 0);
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(current().state, ToolRunDone);
        const std::string expected = stem.substr(0, c.keptBytes) + " (100).mp4";
        EXPECT_EQ(widetext::toUtf8(current().file), (target / expected).string());
        EXPECT_EQ(testsupport::readFileBytes(target / expected), testsupport::videoBytes("mp4", 1000));
        EXPECT_EQ(testsupport::entryNames(target).size(), 101u);
        for (int n = 0; n < 100; ++n)
            EXPECT_EQ(testsupport::readFileBytes(target / taken(n)), "the user's " + std::to_string(n));
    }
}

TEST(ClipFetchLibrary, ExportsOneObject)
{
    void* handle = dlopen(testsupport::suiteProgram("libClipFetch.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    using Factory = IKvClipFetchInterface* (*)();
    auto factory = reinterpret_cast<Factory>(dlsym(handle, "FP_GetDownloadInstance"));
    ASSERT_NE(factory, nullptr);
    IKvClipFetchInterface* first = factory();
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(factory(), first);
    EXPECT_FALSE(first->IsDownloading());
    dlclose(handle);
}

} // namespace
