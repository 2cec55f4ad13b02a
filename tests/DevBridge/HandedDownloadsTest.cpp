// What a download is handed, the video behind its link, is stored whole
// or the download fails by name; nothing of it stays behind, also when the
// process that ran it was killed. One row per target and hostile input met
// during the download: the system's real downloader fetches from a local
// server that holds the video half-way until the change was made.

#include "BridgeTestSupport.h"
#include "Status.h"
#include "support/FakeTools.h"
#include "support/ForkedChild.h"
#include "support/LocalHttpServer.h"
#include "support/MediaFiles.h"
#include "support/OfflineDownloader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <optional>
#include <ostream>

using namespace devbridgetests;
namespace fs = std::filesystem;

namespace {

enum class Target
{
    Pc,
    Device
};

enum class Hostile
{
    FolderRenamed, // the task's folder is renamed
    FolderDeleted, // the task's folder is deleted with what it holds
    ProcessKilled, // the process running the download is killed (SIGKILL)
};

struct HandedCase
{
    const char* operation;
    const char* hostile;
    Target target;
    Hostile change;
};

void PrintTo(const HandedCase& c, std::ostream* out)
{
    *out << c.operation << " to the " << (c.target == Target::Pc ? "PC" : "device") << ", " << c.hostile;
}

// The downloader's partial file somewhere below folder, once it made one.
bool holdsPartialFile(const fs::path& folder)
{
    return testsupport::holdsFileWithExtension(folder, ".part");
}

class HandedDownloads : public ::testing::TestWithParam<HandedCase>
{
protected:
    static constexpr int32_t Device = 1;
    static constexpr int32_t HeldTask = 501;
    static constexpr int32_t NextTask = 502;

    void SetUp() override
    {
        ASSERT_TRUE(downloader.available()) << downloader.problem();
        const fs::path clips = testsupport::makeTempDir("clips");
        ASSERT_TRUE(testsupport::makeVideo(clips / "clip.mp4", 320, 240, 2.0));
        video = testsupport::readFileBytes(clips / "clip.mp4");
        server.serve("/v/clip.mp4", {200, video, testsupport::LocalHttpServer::Pace::Held});
        server.serve("/v/next.mp4", {200, video});
        ASSERT_EQ(DevBridge_SetDownloadDataDir(testsupport::makeTempDir("appdata").wstring() + L"/"), 0u);
        fixture.addDevice("phone", Device);
        folder = parent / (GetParam().target == Target::Pc ? "Videos" : "TS_ClipFetch");
        fs::create_directory(folder);
    }

    void TearDown() override { DevBridge_Uninit(); }

    int32_t deviceOf() const { return GetParam().target == Target::Pc ? -1 : Device; }

    uint32_t add(int32_t task, const char* path)
    {
        const std::wstring url = fs::path(server.url(path)).wstring();
        return DevBridge_AddDownloadTask(url, folder.wstring().c_str(), CKvID(deviceOf()), CKvID(task));
    }

    // The names of the device's videos whose bytes are the video's, each as often as it is there.
    std::vector<std::wstring> wholeVideosOnTheDevice()
    {
        std::vector<std::wstring> names;
        for (int32_t key : children(id({Device, 5})))
            if (number(id({Device, 5, key}), L"A_SZIE") == static_cast<int64_t>(video.size()))
                names.push_back(text(id({Device, 5, key}), L"A_NAME"));
        return names;
    }

    void changeTheFolder();
    void killTheProcess();

    testsupport::OfflineDownloader downloader;
    testsupport::LocalHttpServer server;
    testsupport::DeviceFixture fixture;
    RecordingSink sink;
    std::string video;
    fs::path parent = testsupport::makeTempDir("parent");
    fs::path folder;
};

// The folder is renamed or deleted while the downloader writes into it: the
// renamed folder receives the video whole and the record names it there; a
// deleted one fails the task, by its record and its status.
void HandedDownloads::changeTheFolder()
{
    const HandedCase& c = GetParam();
    if (c.target == Target::Device)
        startLibrary(sink, fixture);
    ASSERT_EQ(add(HeldTask, "/v/clip.mp4"), 0u);
    auto run = std::async(std::launch::async, [] { return DevBridge_RunDownloadTask(CKvID(HeldTask)); });
    const bool partial = testsupport::waitFor([&] { return holdsPartialFile(folder); }, std::chrono::seconds(120));
    const fs::path renamed = parent / "Renamed";
    if (partial && c.change == Hostile::FolderRenamed)
        fs::rename(folder, renamed);
    if (partial && c.change == Hostile::FolderDeleted)
        fs::remove_all(folder);
    server.release();
    const uint32_t status = run.get();
    ASSERT_TRUE(partial) << "the downloader made no partial file";

    const DownloadRecord done = downloadRecord(HeldTask);
    const bool stored = c.change == Hostile::FolderRenamed;
    int storedWhole = 0;
    if (c.target == Target::Pc) {
        storedWhole = stored && testsupport::readFileBytes(renamed / "clip.mp4") == video;
    } else {
        const std::vector<std::wstring> onDevice = wholeVideosOnTheDevice();
        storedWhole = static_cast<int>(onDevice.size());
        EXPECT_EQ(children(id({Device, 5})).size(), onDevice.size()) << "nothing but whole videos on the device";
    }
    const int named = done.state == 2 && progress(HeldTask).failed != 0;
    EXPECT_EQ(storedWhole + named, 1) << "the video is stored whole or named, once";
    EXPECT_EQ(storedWhole, stored ? 1 : 0);
    if (stored) {
        EXPECT_EQ(status, 0u);
        EXPECT_EQ(done.state, 3);
        EXPECT_EQ(done.fileName, L"clip.mp4");
        EXPECT_EQ(done.fileSize, static_cast<int64_t>(video.size()));
        EXPECT_EQ(testsupport::entryNames(parent), std::vector<std::string>{"Renamed"});
        if (c.target == Target::Pc) {
            EXPECT_EQ(fs::path(done.folder), renamed) << "the record names the folder where it is now";
            EXPECT_EQ(testsupport::entryNames(renamed), std::vector<std::string>{"clip.mp4"});
        } else {
            EXPECT_TRUE(testsupport::entryNames(renamed).empty()) << "the download goes once it is on the device";
        }
    } else {
        EXPECT_EQ(statusCode(status), devbridge::CodeReadFailed);
        EXPECT_TRUE(testsupport::entryNames(parent).empty()) << "nothing of the download came back";
    }
}

// The process running the download is killed half-way: the downloader goes
// with it, and the next download into the folder removes what the killed
// one left there; only the next video stays. The process is forked while
// only the server's thread runs, which waits in poll.
void HandedDownloads::killTheProcess()
{
    const Target target = GetParam().target;
    std::optional<testsupport::ForkedChild> killed;
    killed.emplace([&] {
        RecordingSink childSink;
        if (target == Target::Device)
            startLibrary(childSink, fixture);
        if (add(HeldTask, "/v/clip.mp4") != 0)
            return 1;
        testsupport::ForkedChild::say("started\n");
        DevBridge_RunDownloadTask(CKvID(HeldTask));
        return 0;
    });
    ASSERT_TRUE(killed->waitFor("started", std::chrono::seconds(60)));
    ASSERT_TRUE(testsupport::waitFor([&] { return holdsPartialFile(folder); }, std::chrono::seconds(120)));
    const std::vector<int> downloaders = testsupport::childProcesses(killed->pid());
    ASSERT_EQ(downloaders.size(), 1u) << "the downloader runs";
    killed->kill();
    EXPECT_TRUE(testsupport::waitFor([&] { return testsupport::processEnded(downloaders.front()); }))
        << "the downloader died with the process";
    killed.reset();
    ASSERT_TRUE(holdsPartialFile(folder)) << "what the killed download left";

    if (target == Target::Device)
        openLibrary(sink, fixture);
    ASSERT_EQ(add(NextTask, "/v/next.mp4"), 0u);
    ASSERT_EQ(DevBridge_RunDownloadTask(CKvID(NextTask)), 0u);
    if (target == Target::Pc) {
        EXPECT_EQ(testsupport::entryNames(folder), std::vector<std::string>{"next.mp4"});
        EXPECT_EQ(testsupport::readFileBytes(folder / "next.mp4"), video);
    } else {
        EXPECT_THAT(wholeVideosOnTheDevice(), testing::ElementsAre(L"next.mp4"));
        EXPECT_TRUE(testsupport::entryNames(folder).empty()) << "nothing stays in the device downloads' folder";
    }
}

TEST_P(HandedDownloads, TheVideoIsStoredWholeOrNamedAndNothingElseStays)
{
    if (GetParam().change == Hostile::ProcessKilled)
        killTheProcess();
    else
        changeTheFolder();
}

// clang-format off
const HandedCase Cases[] = {
    {"download", "folder renamed", Target::Pc, Hostile::FolderRenamed},
    {"download", "folder deleted", Target::Pc, Hostile::FolderDeleted},
    {"download", "process killed", Target::Pc, Hostile::ProcessKilled},
    {"download", "folder renamed", Target::Device, Hostile::FolderRenamed},
    {"download", "folder deleted", Target::Device, Hostile::FolderDeleted},
    {"download", "process killed", Target::Device, Hostile::ProcessKilled},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Downloads, HandedDownloads, ::testing::ValuesIn(Cases), [](const auto& info) {
    return testsupport::caseName(std::string(info.param.operation) + " " + info.param.hostile + " "
                                 + (info.param.target == Target::Pc ? "ToPc" : "ToDevice"));
});

} // namespace
