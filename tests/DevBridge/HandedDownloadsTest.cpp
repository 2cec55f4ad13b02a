// What a download is handed, the video behind its link, is stored whole
// or the download fails by name; nothing of it stays behind, also when the
// process that ran it was killed. One row per target and hostile input met
// during the download: the system's real downloader fetches from a local
// server that holds the video half-way until the change was made, or a
// fake one stands in where the row needs a downloader that starts programs
// of its own.

#include "BridgeTestSupport.h"
#include "Status.h"
#include "WideText.h"
#include "support/FakeTools.h"
#include "support/ForkedChild.h"
#include "support/LocalHttpServer.h"
#include "support/MediaFiles.h"
#include "support/OfflineDownloader.h"
#include "support/RefusingFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <optional>
#include <ostream>
#include <sstream>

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
    ProcessKilledToolChildren, // the same while the downloader's own children write (a fake downloader)
    LongTitle, // the page's title is longer than a file name may be (110 CJK characters, 330 bytes)
    LocksRefused, // the task's folder refuses locks (a file system without them)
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

// A page titled with 110 CJK characters (330 bytes, more than a file name
// takes) showing the video with English subtitles.
const std::string LongTitleCharacter = "\xE6\x97\xA5"; // U+65E5
std::string pageWithLongTitle()
{
    std::string title;
    for (int i = 0; i < 110; ++i)
        title += LongTitleCharacter;
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title
           + "</title></head><body><video controls><source src=\"titled.mp4\" type=\"video/mp4\">"
             "<track kind=\"subtitles\" srclang=\"en\" src=\"titled.vtt\"></video></body></html>";
}
const std::string Subtitles = "WEBVTT\n\n00:00.000 --> 00:01.000\nhello\n";

// The process a "process killed" row kills: this program run again (with
// exec, as the test's process runs the server's thread), downloading what
// the variable names (target, folder, devices root and address, a line each).
constexpr const char* KilledDownloadVariable = "TESSARIN_HANDED_KILLED_DOWNLOAD";
constexpr int32_t DeviceIndex = 1;
constexpr int32_t KilledTask = 501;

int runKilledDownload(const std::string& work)
{
    std::istringstream lines(work);
    std::string target, folder, devices, url;
    std::getline(lines, target);
    std::getline(lines, folder);
    std::getline(lines, devices);
    std::getline(lines, url);
    const bool toDevice = target == "device";
    RecordingSink sink;
    if (toDevice)
        openLibrary(sink, testsupport::DeviceFixture(devices));
    if (DevBridge_AddDownloadTask(fs::path(url).wstring(), fs::path(folder).wstring().c_str(),
                                  CKvID(toDevice ? DeviceIndex : -1), CKvID(KilledTask))
        != 0)
        return 1;
    testsupport::ForkedChild::say("started\n");
    DevBridge_RunDownloadTask(CKvID(KilledTask));
    return 0;
}

class KilledDownloadProcess : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (const std::string work = testsupport::ForkedChild::ownWork(KilledDownloadVariable); !work.empty())
            ::_exit(runKilledDownload(work));
    }
};
[[maybe_unused]] ::testing::Environment* const killedDownloadProcess = ::testing::AddGlobalTestEnvironment(
    new KilledDownloadProcess);

class HandedDownloads : public ::testing::TestWithParam<HandedCase>
{
protected:
    static constexpr int32_t Device = DeviceIndex;
    static constexpr int32_t HeldTask = KilledTask;
    static constexpr int32_t NextTask = 502;

    void SetUp() override
    {
        ASSERT_TRUE(downloader.available()) << downloader.problem();
        ASSERT_TRUE(testsupport::makeVideo(clip, 320, 240, 2.0));
        video = testsupport::readFileBytes(clip);
        server.serve("/v/clip.mp4", {200, video, testsupport::LocalHttpServer::Pace::Held});
        server.serve("/v/next.mp4", {200, video});
        server.serve("/v/titled.mp4", {200, video});
        server.serve("/v/titled.vtt", {200, Subtitles});
        server.serve("/v/page.html", {200, pageWithLongTitle()});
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

    // The names of the device's videos whose bytes are the video's, each as
    // often as it is there; a video without a title tag is listed by its file
    // name without the extension.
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
    // The process a "process killed" row kills, started (see runKilledDownload).
    std::unique_ptr<testsupport::ForkedChild> startKilledDownload();
    void downloadALongTitle();
    void refuseLocks();
    // After a killed download, the next one into the folder: only its video stays.
    void expectOnlyTheNextVideo();

    const fs::path clip = testsupport::makeTempDir("clips") / "clip.mp4";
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
// one left there; only the next video stays. In the row with a fake
// downloader, it has two programs of its own writing into the download's
// folder, as yt-dlp hands a stream to ffmpeg: one in its process group, one
// in a session of its own. They go with the process too.
void HandedDownloads::killTheProcess()
{
    std::optional<testsupport::FakeToolFolder> tools;
    if (GetParam().change == Hostile::ProcessKilledToolChildren) {
        tools.emplace(true);
        tools->add("youtube-dl");
        const fs::path child = tools->folder() / "child-script.txt";
        testsupport::writeFileBytes(child, "write {tdir:-o}/clip.f1.mp4.part 1000\nhang\n");
        tools->setScript("spawn " + child.string() + "\nspawn --own-session " + child.string()
                         + "\nprint [download] Destination: {tdir:-o}/clip.mp4\\n\nhang\n");
    }
    const std::unique_ptr<testsupport::ForkedChild> killed = startKilledDownload();
    ASSERT_TRUE(killed->waitFor("started", std::chrono::seconds(60))) << killed->output();
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return holdsPartialFile(folder) && (!tools || tools->recordedChildPids().size() == 2); },
        std::chrono::seconds(120)));
    // The guard and the downloader, and the fake's children.
    const std::vector<int> running = testsupport::descendantsOf(killed->pid());
    ASSERT_GE(running.size(), tools ? 4u : 2u) << "the downloader runs";
    killed->kill();
    EXPECT_TRUE(testsupport::waitFor([&] { return testsupport::processesEnded(running); }))
        << "the downloader or a program it started outlived the process";
    testsupport::killStillRunning(running); // not left behind by this test
    ASSERT_TRUE(holdsPartialFile(folder)) << "what the killed download left";

    if (tools)
        tools->setScript("copy {tdir:-o}/next.mp4 " + clip.string()
                         + "\nprint [download] Destination: {tdir:-o}/next.mp4\\n\n");
    expectOnlyTheNextVideo();
}

std::unique_ptr<testsupport::ForkedChild> HandedDownloads::startKilledDownload()
{
    const Target target = GetParam().target;
    if (target == Target::Device)
        fixture.write();
    return testsupport::ForkedChild::startSelf(
        KilledDownloadVariable, std::string(target == Target::Pc ? "pc" : "device") + "\n" + folder.string() + "\n"
                                    + fixture.root().string() + "\n" + server.url("/v/clip.mp4"));
}

void HandedDownloads::expectOnlyTheNextVideo()
{
    const Target target = GetParam().target;
    if (target == Target::Device)
        openLibrary(sink, fixture);
    ASSERT_EQ(add(NextTask, "/v/next.mp4"), 0u);
    ASSERT_EQ(DevBridge_RunDownloadTask(CKvID(NextTask)), 0u);
    if (target == Target::Pc) {
        EXPECT_EQ(testsupport::entryNames(folder), std::vector<std::string>{"next.mp4"});
        EXPECT_EQ(testsupport::readFileBytes(folder / "next.mp4"), video);
    } else {
        EXPECT_THAT(wholeVideosOnTheDevice(), testing::ElementsAre(L"next"));
        EXPECT_TRUE(testsupport::entryNames(folder).empty()) << "nothing stays in the device downloads' folder";
    }
}

// A page whose title is longer than a file name may be: the video arrives
// under the title cut at a whole character where the folder takes it with
// its subtitles' suffix, and the subtitles follow its name.
void HandedDownloads::downloadALongTitle()
{
    const Target target = GetParam().target;
    if (target == Target::Device)
        startLibrary(sink, fixture);
    ASSERT_EQ(add(HeldTask, "/v/page.html"), 0u);
    ASSERT_EQ(DevBridge_RunDownloadTask(CKvID(HeldTask)), 0u);

    // Whole characters, as many as leave room for "<name>.en.vtt" in 255 bytes.
    std::string stem;
    while (stem.size() + LongTitleCharacter.size() + std::string(".en.vtt").size() <= 255)
        stem += LongTitleCharacter;
    const std::string name = stem + ".mp4";
    const DownloadRecord done = downloadRecord(HeldTask);
    EXPECT_EQ(done.state, 3);
    EXPECT_EQ(done.fileName, widetext::fromUtf8(name));
    EXPECT_EQ(done.fileSize, static_cast<int64_t>(video.size()));
    if (target == Target::Pc) {
        EXPECT_THAT(testsupport::entryNames(folder), testing::UnorderedElementsAre(name, stem + ".en.vtt"));
        EXPECT_EQ(testsupport::readFileBytes(folder / name), video);
        EXPECT_EQ(testsupport::readFileBytes(folder / (stem + ".en.vtt")), Subtitles);
    } else {
        EXPECT_THAT(wholeVideosOnTheDevice(), testing::ElementsAre(widetext::fromUtf8(stem)));
        EXPECT_TRUE(testsupport::entryNames(folder).empty()) << "nothing stays in the device downloads' folder";
    }
}

// The task's folder refuses locks: the download runs as anywhere else and
// leaves nothing but its video.
void HandedDownloads::refuseLocks()
{
    const Target target = GetParam().target;
    testsupport::RefusingFolder refusing(folder);
    refusing.refuseLocks();
    ASSERT_TRUE(refusing.inEffect()) << "the shim is not loaded";
    if (target == Target::Device)
        startLibrary(sink, fixture);
    server.release();
    ASSERT_EQ(add(HeldTask, "/v/clip.mp4"), 0u);
    ASSERT_EQ(DevBridge_RunDownloadTask(CKvID(HeldTask)), 0u);
    EXPECT_EQ(downloadRecord(HeldTask).state, 3);
    if (target == Target::Pc) {
        EXPECT_EQ(testsupport::entryNames(folder), std::vector<std::string>{"clip.mp4"});
        EXPECT_EQ(testsupport::readFileBytes(folder / "clip.mp4"), video);
    } else {
        EXPECT_THAT(wholeVideosOnTheDevice(), testing::ElementsAre(L"clip"));
        EXPECT_TRUE(testsupport::entryNames(folder).empty()) << "nothing stays in the device downloads' folder";
    }
}

TEST_P(HandedDownloads, TheVideoIsStoredWholeOrNamedAndNothingElseStays)
{
    switch (GetParam().change) {
    case Hostile::FolderRenamed:
    case Hostile::FolderDeleted:
        changeTheFolder();
        break;
    case Hostile::ProcessKilled:
    case Hostile::ProcessKilledToolChildren:
        killTheProcess();
        break;
    case Hostile::LongTitle:
        downloadALongTitle();
        break;
    case Hostile::LocksRefused:
        refuseLocks();
        break;
    }
}

// clang-format off
const HandedCase Cases[] = {
    {"download", "folder renamed", Target::Pc, Hostile::FolderRenamed},
    {"download", "folder deleted", Target::Pc, Hostile::FolderDeleted},
    {"download", "process killed", Target::Pc, Hostile::ProcessKilled},
    {"download", "folder renamed", Target::Device, Hostile::FolderRenamed},
    {"download", "folder deleted", Target::Device, Hostile::FolderDeleted},
    {"download", "process killed", Target::Device, Hostile::ProcessKilled},
    {"download", "process killed while the downloader's children write", Target::Pc, Hostile::ProcessKilledToolChildren},
    {"download", "process killed while the downloader's children write", Target::Device, Hostile::ProcessKilledToolChildren},
    {"download", "title of 330 bytes", Target::Pc, Hostile::LongTitle},
    {"download", "title of 330 bytes", Target::Device, Hostile::LongTitle},
    {"download", "folder refuses locks", Target::Pc, Hostile::LocksRefused},
    {"download", "folder refuses locks", Target::Device, Hostile::LocksRefused},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Downloads, HandedDownloads, ::testing::ValuesIn(Cases), [](const auto& info) {
    return testsupport::caseName(std::string(info.param.operation) + " " + info.param.hostile + " "
                                 + (info.param.target == Target::Pc ? "ToPc" : "ToDevice"));
});

} // namespace
