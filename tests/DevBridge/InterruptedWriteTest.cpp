// Writes that end abruptly or meet another writer: an import killed with
// SIGKILL at chosen points leaves, once the device is opened again, a table,
// files and a free space that agree; two processes importing into one device
// at once keep every item.

#include "BridgeTestSupport.h"
#include "support/FakeTools.h"
#include "support/ForkedChild.h"
#include "support/MediaFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

using namespace devbridgetests;
using testsupport::DeviceFixture;
using testsupport::FixtureDevice;
using testsupport::ForkedChild;
namespace fs = std::filesystem;

namespace {

constexpr int Music = 0;
constexpr int64_t kMiB = 1 << 20;
constexpr int64_t kFree = 64 * kMiB;

// Files and sizes a table lists ("FILE" -> "A_SZIE"), read from the file itself.
std::map<std::string, int64_t> listedFiles(const fs::path& table)
{
    std::istringstream in(testsupport::readFileBytes(table));
    std::string line;
    std::map<std::string, int64_t> files;
    std::size_t sizeColumn = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');)
            cells.push_back(cell);
        if (cells[0] == "KEY") {
            for (std::size_t i = 0; i < cells.size(); ++i)
                if (cells[i] == "A_SZIE:int64")
                    sizeColumn = i;
            continue;
        }
        if (cells.size() > 3 && !cells[3].empty())
            files[cells[3]] = sizeColumn < cells.size() ? std::stoll(cells[sizeColumn]) : -1;
    }
    return files;
}

// Everything in a category folder that is no table: what "files/..." names.
std::set<std::string> storedFiles(const fs::path& category)
{
    std::set<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(category))
        if (e.is_regular_file() && e.path().filename() != "items.tsv")
            files.insert(fs::relative(e.path(), category).string());
    return files;
}

// Imports files in a child that pauses once `pauseAfter` bytes have moved
// (-1: runs to the end) and then waits to be killed.
std::unique_ptr<ForkedChild> importInChild(const DeviceFixture& fixture, std::list<std::wstring> files, int op,
                                           int64_t pauseAfter)
{
    return std::make_unique<ForkedChild>([&fixture, files, op, pauseAfter] {
        devbridgetests::RecordingSink sink;
        openLibrary(sink, fixture);
        devbridgetest::pauseTransfersAfter(pauseAfter);
        std::thread import([&] {
            const DevBridgeStatus status = DevBridge_ImportFiles(files, CKvID(1), CKvID(op));
            ForkedChild::say("finished " + std::to_string(status) + "\n");
        });
        for (;;) {
            TaskProgressRecord record;
            record.reset();
            if (pauseAfter >= 0 && DevBridge_GetProgress(&record, CKvID(op)) == 0 && record.done >= pauseAfter) {
                ForkedChild::say("paused\n");
                for (;;)
                    std::this_thread::sleep_for(std::chrono::seconds(1)); // until killed
            }
            if (pauseAfter < 0) {
                import.join();
                DevBridge_Uninit();
                return 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
}

struct KillPoint
{
    const char* name;
    int importedBefore; // files a finished import stored before the killed one
    int64_t killAfter; // bytes the killed import has moved
    // The killed import's second file is a song to convert, which a stand-in
    // ffmpeg fails: the tables are written before its conversion, while the
    // import goes on.
    bool conversionSecond = false;
};

void PrintTo(const KillPoint& p, std::ostream* os)
{
    *os << p.name;
}

class KilledImports : public ::testing::TestWithParam<KillPoint>
{
protected:
    void SetUp() override
    {
        phone = &fixture.addDevice("phone", 1);
        phone->set("Device", "AmountDataAvailable", std::to_string(kFree));
        phone->addMedia(Music, "Old.mp3", std::string(4000, 'o'));
        fixture.write();
        pc = testsupport::makeTempDir("pc");
    }
    void TearDown() override { DevBridge_Uninit(); }

    std::list<std::wstring> pcFiles(const std::string& stem, int count)
    {
        std::list<std::wstring> files;
        for (int i = 0; i < count; ++i) {
            const fs::path file = pc / (stem + std::to_string(i) + ".mp3");
            testsupport::writeFileBytes(file, testsupport::songBytes(kMiB, 'a' + i));
            files.push_back(file.wstring());
        }
        return files;
    }

    // The device as the next open finds it: only whole, listed files, and
    // the free space that the listed sizes leave.
    void expectConsistent(const std::string& when)
    {
        const fs::path music = phone->categoryFolder(Music);
        const std::map<std::string, int64_t> listed = listedFiles(music / "items.tsv");
        const std::set<std::string> stored = storedFiles(music);
        int64_t used = 0;
        std::set<std::string> names;
        for (const auto& [file, size] : listed) {
            names.insert(file);
            used += size;
            EXPECT_EQ(static_cast<int64_t>(fs::file_size(music / file)), size) << when << ": " << file;
        }
        EXPECT_EQ(stored, names) << when << ": every file listed, nothing else left";
        EXPECT_EQ(number(CKvID(1), L"AmountDataAvailable"), kFree + 4000 - used) << when;
        EXPECT_EQ(children(id({1, Music})).size(), listed.size()) << when;
    }

    DeviceFixture fixture;
    FixtureDevice* phone = nullptr;
    fs::path pc;
    RecordingSink sink;
};

} // namespace

TEST_P(KilledImports, LeaveTableFilesAndFreeSpaceInAgreement)
{
    const KillPoint point = GetParam();
    if (point.importedBefore) {
        auto earlier = importInChild(fixture, pcFiles("earlier", point.importedBefore), 70, -1);
        ASSERT_EQ(earlier->wait(std::chrono::seconds(60)), 0) << earlier->output();
    }
    std::list<std::wstring> killed = pcFiles("killed", 4);
    std::optional<testsupport::FakeToolFolder> tools;
    if (point.conversionSecond) {
        const fs::path song = pc / "converted.wma";
        ASSERT_TRUE(testsupport::makeAudio(song, 2.0, {"-c:a", "wmav2", "-f", "asf"}));
        *std::next(killed.begin()) = song.wstring();
        tools.emplace(true);
        tools->add("ffmpeg");
        tools->setScript("exit 1\n");
    }
    auto child = importInChild(fixture, killed, 71, point.killAfter);
    ASSERT_TRUE(child->waitFor("paused", std::chrono::seconds(60))) << child->output();
    child->kill();

    openLibrary(sink, fixture);
    expectConsistent("after the kill");
    // The device takes the next import as if nothing had happened.
    ASSERT_EQ(DevBridge_ImportFiles(pcFiles("later", 1), CKvID(1), CKvID(72)), 0u);
    expectConsistent("after one more import");
}

INSTANTIATE_TEST_SUITE_P(DevBridge, KilledImports,
                         ::testing::Values(KillPoint{"InTheFirstFile", 0, kMiB / 2},
                                           KillPoint{"InTheThirdFileWithTwoStoredButNotListed", 0, 2 * kMiB + kMiB / 2},
                                           KillPoint{"AfterAFinishedImportInTheSecondFile", 2, kMiB + kMiB / 2},
                                           KillPoint{"InTheFourthFileWithTheTablesWrittenBeforeAConversion", 0,
                                                     2 * kMiB + kMiB / 2, true}),
                         [](const ::testing::TestParamInfo<KillPoint>& info) { return std::string(info.param.name); });

TEST(DevBridgeWriters, TwoProcessesImportingIntoOneDeviceKeepEveryItem)
{
    DeviceFixture fixture;
    FixtureDevice& phone = fixture.addDevice("phone", 1);
    phone.addMedia(Music, "Old.mp3", std::string(4000, 'o'));
    phone.set("Faults", "ThrottleBytesPerSecond", std::to_string(8 * kMiB)); // both imports are under way at once
    fixture.write();
    const fs::path pc = testsupport::makeTempDir("pc");
    const fs::path go = pc / "go";
    std::vector<std::unique_ptr<ForkedChild>> writers;
    for (int p = 0; p < 2; ++p) {
        std::list<std::wstring> files;
        for (int i = 0; i < 12; ++i) {
            const fs::path file = pc / ("p" + std::to_string(p) + "-" + std::to_string(i) + ".mp3");
            testsupport::writeFileBytes(file, testsupport::songBytes(256 << 10, 'a' + i));
            files.push_back(file.wstring());
        }
        writers.push_back(std::make_unique<ForkedChild>([&fixture, files, go, p] {
            devbridgetests::RecordingSink sink;
            openLibrary(sink, fixture);
            while (!fs::exists(go))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const DevBridgeStatus status = DevBridge_ImportFiles(files, CKvID(1), CKvID(80 + p));
            DevBridge_Uninit();
            return status == 0 ? 0 : 1;
        }));
    }
    testsupport::writeFileBytes(go, "");
    for (auto& child : writers)
        EXPECT_EQ(child->wait(std::chrono::seconds(60)), 0) << child->output();

    RecordingSink sink;
    openLibrary(sink, fixture);
    EXPECT_EQ(children(id({1, Music})).size(), 25u) << "the old song and both imports";
    const std::map<std::string, int64_t> listed = listedFiles(phone.categoryFolder(Music) / "items.tsv");
    std::set<std::string> names;
    for (const auto& [file, size] : listed)
        names.insert(file);
    EXPECT_EQ(storedFiles(phone.categoryFolder(Music)), names);
    DevBridge_Uninit();
}
