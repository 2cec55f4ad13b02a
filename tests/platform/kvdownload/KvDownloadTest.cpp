/*
 * Checks the kvd_ functions by downloading from a local HTTP server, from file URLs and from a
 * folder that stands in for a host. The tests start their transfers through the fixture's
 * download(), which blocks until a status comes back. They then look at the target file, because
 * the status alone does not show whether an earlier file was kept, replaced or left half written.
 * The fixture owns the handle, the server and the folder, so none of them passes from one test to
 * the next.
 */
#include "KvDownload.h"

#include "support/LocalHttpServer.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using testsupport::LocalHttpServer;

// Widens byte by byte, which is right for ASCII only: a UTF-8 character of two bytes would become
// two wide characters.
std::wstring wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

class KvDownloadTest : public testing::Test
{
protected:
    // Clearing the folder mapping matters between tests too: the mapped-host test sets it for the
    // whole process and does not unset it.
    KvDownloadTest()
    {
        // Only the test's own server on 127.0.0.1 is ever contacted.
        for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            ::unsetenv(name);
        ::unsetenv("TESSARIN_FAKE_DOWNLOAD_ROOT");
        EXPECT_EQ(kvd_init(&handle), KvdOk);
    }
    ~KvDownloadTest() override { kvd_uninit(handle); }

    // Reads target at the time of the call, so a test can point it elsewhere first.
    int download(const std::string& url, int stallLimitMs = 0)
    {
        return kvd_download(handle, wide(url).c_str(), target.wstring().c_str(), stallLimitMs, 0, 1);
    }

    // Only the target itself may lie in its folder, never a temporary.
    void expectNoPartialFile() const
    {
        // An empty folder passes as well, so tests that expect a file check its contents
        // separately.
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_EQ(entry.path(), target) << "left behind: " << entry.path();
    }

    LocalHttpServer server;
    // Must stay declared before target, whose initializer uses it.
    fs::path folder = testsupport::makeTempDir("download");
    fs::path target = folder / "update.ini";
    int handle = 0;
};

TEST_F(KvDownloadTest, ReplyStatusesAndWhatTheTargetHolds)
{
    server.serve("/update.ini", {200, "[VERSION]\nProduct Version=2.0.0.1\n"});
    server.serve("/empty.ini", {200, ""});
    server.serve("/gone.ini", {404, "gone"});
    server.serve("/broken.ini", {500, "broken"});
    struct Case
    {
        std::string path;
        int status;
        std::string contents; // of the target, which held "old" before
    };
    // The server knows only the plain paths, so the case with a query and a fragment must still
    // reach the reply for /update.ini. An empty body counts as success and leaves an empty file,
    // not the old one.
    const Case cases[] = {
        {"/update.ini", KvdOk, "[VERSION]\nProduct Version=2.0.0.1\n"},
        {"/empty.ini", KvdOk, ""},
        {"/update.ini?lang=en#top", KvdOk, "[VERSION]\nProduct Version=2.0.0.1\n"},
        {"/gone.ini", KvdNotFound, "old"},
        {"/never-served.ini", KvdNotFound, "old"},
        {"/broken.ini", KvdServerError, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Writing "old" before each case tells the outcomes apart: a failed download must leave
        // those three bytes alone, a successful one must replace them.
        testsupport::writeFileBytes(target, "old");
        EXPECT_EQ(download(server.url(c.path)), c.status);
        EXPECT_EQ(testsupport::readFileBytes(target), c.contents);
        if (c.status == KvdOk) {
            EXPECT_EQ(kvd_get_progress(handle, 0, 0), 100);
        }
        expectNoPartialFile();
    }
}

TEST_F(KvDownloadTest, StalledReplyTimesOutWithoutAFile)
{
    // No target is written beforehand, so any file found after the 300 ms stall limit would come
    // from the broken-off transfer.
    server.serve("/hang.ini", {200, std::string(1000, 'x'), LocalHttpServer::Pace::Hang});
    EXPECT_EQ(download(server.url("/hang.ini"), 300), KvdTimedOut);
    EXPECT_FALSE(fs::exists(target));
    expectNoPartialFile();
}

TEST_F(KvDownloadTest, CancelEndsASlowReplyWithoutAFile)
{
    server.serve("/slow.bin", {200, std::string(1000, 'x'), LocalHttpServer::Pace::Slow});
    // Written by the transfer thread and read only after join(), which orders the two accesses
    // without a lock.
    int status = -1;
    std::thread transfer([&] { status = download(server.url("/slow.bin")); });
    // Waits until the request has reached the server, so that the cancel meets a transfer under
    // way and not one yet to start.
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(kvd_cancel(handle), KvdOk);
    transfer.join();
    EXPECT_EQ(status, KvdCancelled);
    EXPECT_FALSE(fs::exists(target));
    expectNoPartialFile();

    // The cancel ended that transfer only.
    server.serve("/small.ini", {200, "small"});
    EXPECT_EQ(download(server.url("/small.ini")), KvdOk);
    EXPECT_EQ(testsupport::readFileBytes(target), "small");
}

TEST_F(KvDownloadTest, ServerDownIsUnreachable)
{
    // Taken before stop(), so the download goes to the address the server has just given up.
    const std::string url = server.url("/update.ini");
    server.stop();
    EXPECT_EQ(download(url), KvdUnreachable);
    EXPECT_FALSE(fs::exists(target));
    expectNoPartialFile();
}

TEST_F(KvDownloadTest, FileUrlIsCopied)
{
    // The space in the name goes into the URL unescaped.
    const fs::path source = testsupport::makeTempDir("source") / "local file.ini";
    testsupport::writeFileBytes(source, "local");
    EXPECT_EQ(download("file://" + source.string()), KvdOk);
    EXPECT_EQ(testsupport::readFileBytes(target), "local");
    // A missing source gives the same status as a 404, and the copy made before stays in place.
    EXPECT_EQ(download("file://" + source.string() + ".missing"), KvdNotFound);
    EXPECT_EQ(testsupport::readFileBytes(target), "local");
    expectNoPartialFile();
}

TEST_F(KvDownloadTest, UnwritableTargetFolderIsAWriteFailure)
{
    server.serve("/update.ini", {200, "new"});
    target = folder / "no" / "such" / "update.ini";
    EXPECT_EQ(download(server.url("/update.ini")), KvdWriteFailed);
    EXPECT_EQ(server.requestCount(), 0) << "nothing is fetched that cannot be stored";
}

TEST_F(KvDownloadTest, MappedHostIsReadFromItsFolderInsteadOfTheNetwork)
{
    server.serve("/update.ini", {200, "network"});
    const fs::path root = testsupport::makeTempDir("web");
    // Below the root, the URL's host names the folder and its path the file. The bytes differ from
    // the served ones, so the contents show which source was read.
    testsupport::writeFileBytes(root / "127.0.0.1" / "update.ini", "mapped");
    ::setenv("TESSARIN_FAKE_DOWNLOAD_ROOT", root.c_str(), 1);
    // The variable was set after kvd_init had run in the fixture, so the mapping has to take
    // effect on a handle that is already open.
    EXPECT_EQ(download(server.url("/update.ini")), KvdOk);
    EXPECT_EQ(testsupport::readFileBytes(target), "mapped");
    EXPECT_EQ(server.requestCount(), 0);
}

} // namespace
