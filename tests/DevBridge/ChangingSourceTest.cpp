// Source files that change while a throttled transfer reads them: a PC file
// during an import, a device's file during a copy to another device, also
// through a shared mapping. The device stores a file whole, as it was
// opened, or nothing of it; its row tells the size stored and its free
// space what is left; the source is never written.

#include "BridgeTestSupport.h"
#include "DataType.h"
#include "Status.h"

#include "support/MediaFiles.h"
#include "support/SharedMapping.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <map>
#include <set>

using namespace devbridgetests;
using testsupport::DeviceFixture;
using testsupport::FixtureDevice;
namespace fs = std::filesystem;

namespace {

constexpr int64_t kMiB = 1 << 20;
// One step of the library's copies; a change after the first step comes
// while the file is read.
constexpr int64_t kStep = 4 * kMiB;
constexpr int64_t kFree = 20000000;

// A song of size bytes, which differs from another seed's.
std::string pattern(std::size_t size, char seed)
{
    return testsupport::songBytes(size, static_cast<unsigned char>(seed));
}

// A change made to the file at path; it answers the bytes the file holds afterwards.
using Change = std::function<std::string(const fs::path& path)>;

std::string grow(const fs::path& path)
{
    std::ofstream(path, std::ios::binary | std::ios::app) << pattern(kMiB, 'g');
    return testsupport::readFileBytes(path);
}

std::string shrink(const fs::path& path)
{
    fs::resize_file(path, 3 * kMiB);
    return testsupport::readFileBytes(path);
}

std::string writeInPlace(const fs::path& path)
{
    std::fstream(path, std::ios::binary | std::ios::in | std::ios::out) << "written in place";
    return testsupport::readFileBytes(path);
}

std::string replace(const fs::path& path)
{
    const std::string bytes = pattern(2 * kMiB, 'r');
    const fs::path next = path.parent_path() / ".replacement";
    testsupport::writeFileBytes(next, bytes);
    fs::rename(next, path);
    return bytes;
}

testsupport::DirtyMapping g_mapping; // of the case that maps its file first

std::string rewriteThroughTheMapping(const fs::path& path)
{
    g_mapping.fill(1);
    return testsupport::readFileBytes(path);
}

struct Case
{
    const char* what;
    bool duringItsCopy; // else while the file before it is copied
    bool mappedFirst; // mapped shared and written through before the transfer starts (g_mapping)
    Change change;
    // What the device holds of the changing file: the bytes it had when
    // opened (original), its bytes after the change (changed), or nothing.
    enum class Stored
    {
        Original,
        Changed,
        Nothing
    } stored;
};

const Case kCases[] = {
    {"grows while it is read", true, false, grow, Case::Stored::Nothing},
    {"shrinks while it is read", true, false, shrink, Case::Stored::Nothing},
    {"is written in place while it is read", true, false, writeInPlace, Case::Stored::Nothing},
    {"is rewritten through a shared mapping while it is read", true, true, rewriteThroughTheMapping,
     Case::Stored::Nothing},
    {"is replaced while it is read", true, false, replace, Case::Stored::Original},
    {"grows before its turn", false, false, grow, Case::Stored::Changed},
    {"shrinks before its turn", false, false, shrink, Case::Stored::Changed},
    {"is replaced before its turn", false, false, replace, Case::Stored::Changed},
};

class ChangingSource : public ::testing::TestWithParam<bool> // true: a device-to-device copy
{
protected:
    void TearDown() override
    {
        devbridgetest::resetControls();
        DevBridge_Uninit();
    }

    RecordingSink sink;
};

} // namespace

TEST_P(ChangingSource, TheDeviceStoresAFileAsOpenedOrNothingOfIt)
{
    const bool copy = GetParam();
    int op = copy ? 700 : 600;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        DeviceFixture devices(testsupport::makeTempDir("devices"));
        FixtureDevice& from = devices.addDevice("from", 1);
        FixtureDevice& to = devices.addDevice("to", 2);
        to.set("Device", "AmountDataAvailable", std::to_string(kFree));
        to.set("Faults", "ThrottleBytesPerSecond", std::to_string(16 * kMiB));
        const fs::path pc = testsupport::makeTempDir("pc");
        const std::vector<std::pair<std::string, std::string>> files = {{"first.mp3", pattern(kMiB, 'a')},
                                                                        {"changing.mp3", pattern(6 * kMiB, 'c')},
                                                                        {"last.mp3", pattern(kMiB, 'z')}};
        std::list<std::wstring> paths;
        std::list<CKvID> ids;
        for (const auto& [name, bytes] : files) {
            testsupport::writeFileBytes(pc / name, bytes);
            paths.push_back((pc / name).wstring());
            ids.push_back(id({1, DT_MusicAllSong, from.addMedia(DT_MusicAllSong, name, bytes)}));
        }
        const fs::path source = copy ? from.categoryFolder(DT_MusicAllSong) / "files" / "changing.mp3"
                                     : pc / "changing.mp3";
        startLibrary(sink, devices);
        if (c.mappedFirst && testsupport::onTmpfs(source.parent_path())) {
            std::cout << "not checked: " << c.what << " on tmpfs, which the system does not tell (README)\n";
            DevBridge_Uninit();
            continue;
        }
        if (c.mappedFirst) {
            ASSERT_TRUE(g_mapping.map(source));
        }

        ++op;
        const int64_t before = c.duringItsCopy ? kMiB + kStep : kMiB;
        devbridgetest::pauseTransfersAfter(before);
        auto transfer = std::async(std::launch::async, [&] {
            return copy ? DevBridge_CopyItems(ids, CKvID(2), CKvID(op))
                        : DevBridge_ImportFiles(paths, id({2, DT_MusicAllSong}), CKvID(op));
        });
        waitForBytes(op, before);
        const std::string changed = c.change(source);
        devbridgetest::resumeTransfers();
        const DevBridgeStatus status = transfer.get();
        g_mapping.unmap();

        std::multiset<std::string> expected = {files[0].second, files[2].second};
        if (c.stored == Case::Stored::Original)
            expected.insert(files[1].second);
        else if (c.stored == Case::Stored::Changed)
            expected.insert(changed);
        OperationResult result;
        ASSERT_EQ(DevBridge_GetResult(&result, CKvID(op)), 0u);
        if (c.stored == Case::Stored::Nothing) {
            EXPECT_EQ(statusCode(status), devbridge::CodeChangedWhileRead);
            EXPECT_EQ(failedNames(result), std::list<std::wstring>{L"changing.mp3"});
        } else {
            EXPECT_EQ(status, 0u);
            EXPECT_EQ(failedNames(result), std::list<std::wstring>{});
        }
        EXPECT_EQ(result.countPerType, (std::map<int, int>{{DT_MusicAllSong, static_cast<int>(expected.size())}}));

        // The device, byte for byte: its files, their rows, its free space.
        const fs::path stored = to.categoryFolder(DT_MusicAllSong) / "files";
        EXPECT_EQ(contentsOf(stored), expected);
        int64_t storedBytes = 0;
        for (const std::string& bytes : expected)
            storedBytes += static_cast<int64_t>(bytes.size());
        int64_t listed = 0;
        for (int32_t key : children(id({2, DT_MusicAllSong})))
            listed += number(id({2, DT_MusicAllSong, key}), L"A_SZIE");
        EXPECT_EQ(listed, storedBytes) << "the rows tell the sizes stored";
        EXPECT_EQ(number(CKvID(2), L"AmountDataAvailable"), kFree - storedBytes);
        EXPECT_TRUE(partialFiles(to.folder()).empty());
        // The source is as the change left it, and the others as they were.
        EXPECT_EQ(testsupport::readFileBytes(source), changed);
        for (const auto& [name, bytes] : files) {
            if (name != "changing.mp3") {
                const fs::path file = copy ? from.categoryFolder(DT_MusicAllSong) / "files" / name : pc / name;
                EXPECT_EQ(testsupport::readFileBytes(file), bytes) << name;
            }
        }
        devbridgetest::resetControls();
        DevBridge_Uninit();
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, ChangingSource, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "DeviceToDeviceCopy" : "Import");
                         });
