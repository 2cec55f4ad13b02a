// One download with the real downloader from a web server on 127.0.0.1.
#include "KvClipFetch.h"

#include "ToolProcess.h"
#include "WideText.h"
#include "support/FakeTools.h"
#include "support/MediaFiles.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// python3's http.server on a free port of 127.0.0.1, serving one folder.
class LocalWebServer
{
public:
    // Blocks until the server has announced its port. A missing interpreter, a failed start, the
    // end of the output or 30 seconds without the announcement all leave the port at 0, which the
    // caller has to check.
    explicit LocalWebServer(const fs::path& folder)
    {
        fs::path python = "/usr/bin/python3";
        // Port 0 lets the system pick a free port, so the real number has to be read from the
        // output; -u keeps python from holding that line back in its buffer.
        if (!fs::exists(python)
            || m_process.start(python,
                               {"-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", folder.string()})
                   != 0)
            return;
        std::string output;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            if (m_process.read(output, 4096, std::chrono::milliseconds(100)) == kvplatform::ReadResult::EndOfOutput)
                return;
            // "Serving HTTP on 127.0.0.1 port 41234 (http://...) ..."
            std::size_t at = output.find("port ");
            // The space after the digits proves the number is complete: output that stops at "port
            // 412" would otherwise give 412 instead of 41234. The 5 skips "port " itself.
            if (at != std::string::npos && output.find(' ', at + 5) != std::string::npos) {
                m_port = std::atoi(output.c_str() + at + 5);
                return;
            }
        }
    }

    int port() const { return m_port; }

private:
    kvplatform::ToolProcess m_process; // killed and reaped on destruction
    int m_port = 0;
};

// Into folders of any name ("%" included, which the downloader's name
// template would otherwise read), and twice into one folder, where the
// second download takes the next free name.
TEST(ClipFetchRealDownloader, DownloadsAServedVideoByteForByte)
{
    if (findDownloader().empty())
        GTEST_SKIP() << "no youtube-dl or yt-dlp installed";
    fs::path served = testsupport::makeTempDir("www");
    ASSERT_TRUE(testsupport::makeVideo(served / "clip.mp4", 64, 48, 1.0));
    LocalWebServer server(served);
    ASSERT_NE(server.port(), 0);

    const fs::path videos = testsupport::makeTempDir("videos");
    struct Case
    {
        fs::path folder;
        const char* name;
    };
    // Order matters: the second case expects "clip (1).mp4" because the first has already left
    // clip.mp4 in the same folder.
    const Case cases[] = {
        {videos / "plain", "clip.mp4"},
        {videos / "plain", "clip (1).mp4"},
        {videos / "x%(id)sy", "clip.mp4"},
        {videos / "a%%b 100%", "clip.mp4"},
    };
    CKvClipFetch fetch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.string() + " " + c.name);
        fs::create_directories(c.folder);
        // A new block for each case, so the 100 checked below cannot be left over from the
        // download before.
        TaskProgressBlock block;
        CKvClipFetchPara para;
        para.url = widetext::fromUtf8("http://127.0.0.1:" + std::to_string(server.port()) + "/clip.mp4");
        para.outDir = c.folder.wstring();
        para.progressBlock = &block;
        ASSERT_NE(fetch.StartDownload(&para), 0);
        // The same fetch object serves all cases, so each download must end before the next one
        // starts.
        ASSERT_TRUE(testsupport::waitFor([&] { return !fetch.IsDownloading(); }, std::chrono::seconds(120)));

        CKvClipFetchPara result;
        fetch.GetDownloadPara(&result);
        EXPECT_EQ(result.state, ToolRunDone);
        EXPECT_EQ(block.snapshot().done, 100);
        ASSERT_TRUE(fs::exists(c.folder / c.name));
        EXPECT_EQ(testsupport::readFileBytes(c.folder / c.name), testsupport::readFileBytes(served / "clip.mp4"));
    }
    // Four cases share three folders, since "plain" is used twice. The iterator does not descend,
    // so a folder name expanded as a template would show up as an extra entry.
    EXPECT_EQ(std::distance(fs::directory_iterator(videos), fs::directory_iterator()), 3)
        << "nothing lands beside the chosen folders";
}

} // namespace
