#include "KvClipFetch.h"

#include "support/FakeTools.h"
#include "support/ChildProcess.h"
#include "support/TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <memory>

namespace fs = std::filesystem;
using testsupport::waitFor;

namespace {

std::vector<std::string> folderEntries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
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
    tools.setScript("print [download] Destination: clip.mp4\\n\n"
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
    EXPECT_EQ(running.phase, PhaseInitial);   // never written by the library

    release();
    ASSERT_TRUE(waitUntilIdle());
    CKvClipFetchPara done = current();
    EXPECT_EQ(done.state, ToolRunDone);
    EXPECT_EQ(done.progress, 100);
    EXPECT_EQ(done.url, para.url);   // the record stays after the download
    TaskProgressRecord finished = block.snapshot();
    EXPECT_EQ(finished.done, 100);
    EXPECT_EQ(finished.finished, 1);
    EXPECT_THAT(folderEntries(outDir), testing::UnorderedElementsAre("clip.mp4", "clip.en.vtt"));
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
    fs::path target = args[6];
    EXPECT_EQ(target.filename(), "%(title)s.%(ext)s");
    EXPECT_EQ(target.parent_path().parent_path(), outDir);
    EXPECT_THAT(std::vector<std::string>(args.begin() + 7, args.end()),
                testing::ElementsAre("--no-playlist", "--", "https://example.invalid/v?a=1&b=\"two words\" \xC3\xBC"));
    // A download that produced no file has failed.
    EXPECT_EQ(current().state, ToolRunFailed);
    EXPECT_TRUE(folderEntries(outDir).empty());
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
    EXPECT_TRUE(folderEntries(outDir).empty());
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
    EXPECT_FALSE(testsupport::processExists(pid));   // killed and reaped
    EXPECT_EQ(current().state, ToolRunFailed);
    EXPECT_EQ(block.snapshot().finished, 1);
    EXPECT_TRUE(folderEntries(outDir).empty());

    // A later download starts afresh.
    tools.setScript("write {dir:-o}/again.mp4 5\n");
    ASSERT_NE(fetch->StartDownload(&para), 0);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(current().state, ToolRunDone);
    EXPECT_THAT(folderEntries(outDir), testing::ElementsAre("again.mp4"));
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
    EXPECT_TRUE(folderEntries(outDir).empty());
}

TEST_F(ClipFetchTest, SettingChoosesTheDownloader)
{
    testsupport::FakeToolFolder onlyYtDlp;
    onlyYtDlp.add("yt-dlp");
    onlyYtDlp.setScript("write {dir:-o}/clip.mp4 3\n");
    ASSERT_NE(fetch->StartDownload(&para), 0);   // youtube-dl missing: yt-dlp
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
    EXPECT_TRUE(tools.recordedArguments().empty());   // never started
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
