// Copies, whole-file reads and writes through the device interface: content,
// progress, stops, failures, and that nothing partial is left behind.

#include "IOSInfo/DeviceFileHelpers.h"

#include "DeviceUtil/LocalDevice.h"
#include "IOSInfo/TaskProgressHelpers.h"
#include "WidePath.h"
#include "WideText.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;
using recordtests::wide;
using testsupport::makeTempDir;
using testsupport::readFileBytes;
using testsupport::writeFileBytes;

namespace {

// The size seeds the generator, so equal sizes give equal bytes on every run and a failure can be
// repeated.
std::string randomBytes(std::size_t size)
{
    std::mt19937 generator(size);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator());
    return bytes;
}

// A local disk on which one file disappears as soon as a listing reports it.
class VanishingDevice : public CKvLocalDevice
{
public:
    explicit VanishingDevice(fs::path victim) : m_victim(std::move(victim)) { }

    KvHandle FindFirstItem(const std::wstring& path, KvFileInfo& info) override
    {
        // The base class fills info before the file is removed. The caller therefore holds a name
        // that was valid when listed but can no longer be opened.
        const KvHandle search = CKvLocalDevice::FindFirstItem(path, info);
        vanishIfListed(info);
        return search;
    }
    bool FindNextItem(KvHandle search, KvFileInfo& info) override
    {
        // Only a true result means that info describes a new entry, so the name is not looked at
        // after the end of the listing.
        const bool more = CKvLocalDevice::FindNextItem(search, info);
        if (more)
            vanishIfListed(info);
        return more;
    }

private:
    void vanishIfListed(const KvFileInfo& info)
    {
        // Compares the bare name, not the folder, so a file of the same name elsewhere would
        // trigger the removal too. Removing a victim that is already gone does nothing.
        if (info.nameText() == wide(m_victim.filename()))
            fs::remove(m_victim);
    }

    fs::path m_victim;
};

class DeviceFiles : public testing::Test
{
protected:
    CKvLocalDevice device;
    const fs::path pc = makeTempDir("pc");
};

} // namespace

TEST_F(DeviceFiles, CopyMovesEveryByteAndCountsItAsDone)
{
    // Two full chunks and a rest of 12345 bytes, so the copy has to loop and also handle a short
    // last chunk.
    const std::string content = randomBytes(2 * DeviceFileChunk + 12345);
    writeFileBytes(pc / "big.bin", content);
    TaskProgressBlock block;
    // A block that was never set running counts as stopped, and the copy would end after its first
    // chunk.
    block.setRunning(true);
    CKvLocalDevice other;
    EXPECT_EQ(copyDeviceFile(&device, wide(pc / "big.bin"), &other, wide(pc / "copy.bin"), &block), 0u);
    EXPECT_EQ(readFileBytes(pc / "copy.bin"), content);
    EXPECT_EQ(block.snapshot().done, int64_t(content.size()));

    writeFileBytes(pc / "empty.bin", "");
    writeFileBytes(pc / "old.bin", "previous content");
    // The 16 bytes of the old target must go even though there is nothing to write in their place.
    // Passing nullptr as the block copies without progress.
    EXPECT_EQ(copyDeviceFile(&device, wide(pc / "empty.bin"), &device, wide(pc / "old.bin"), nullptr), 0u)
        << "an empty file copies";
    EXPECT_TRUE(fs::exists(pc / "old.bin"));
    EXPECT_EQ(fs::file_size(pc / "old.bin"), 0u);
}

TEST_F(DeviceFiles, CopyFailuresNameTheirCauseAndLeaveNoTarget)
{
    writeFileBytes(pc / "source.txt", "source");
    struct Case
    {
        const char* what;
        IKvDevice* source;
        std::wstring sourcePath;
        IKvDevice* target;
        std::wstring targetPath;
        uint32_t status;
    };
    const Case cases[] = {
        {"no source device", nullptr, wide(pc / "source.txt"), &device, wide(pc / "t1"), CopySourceMissing},
        {"no source path", &device, L"", &device, wide(pc / "t2"), CopySourceMissing},
        {"no target path", &device, wide(pc / "source.txt"), &device, L"", CopyTargetMissing},
        {"a missing source", &device, wide(pc / "gone.txt"), &device, wide(pc / "t3"), CopySourceOpenFailed},
        {"a missing target folder", &device, wide(pc / "source.txt"), &device, wide(pc / "no" / "t4"),
         CopyTargetOpenFailed},
        {"onto itself", &device, wide(pc / "source.txt"), &device, wide(pc / "source.txt"), CopyOntoItself},
    };
    // Every failure has its own status, so the caller can tell which side was at fault.
    for (const Case& c : cases) {
        EXPECT_EQ(copyDeviceFile(c.source, c.sourcePath, c.target, c.targetPath, nullptr), c.status) << c.what;
        // When a file is copied onto itself, the target is the source and has to survive, so the
        // check for a missing target leaves that case out.
        if (c.targetPath != wide(pc / "source.txt")) {
            EXPECT_FALSE(fs::exists(widetext::toUtf8(c.targetPath))) << c.what;
        }
    }
    EXPECT_EQ(readFileBytes(pc / "source.txt"), "source") << "the source is never touched";
}

TEST_F(DeviceFiles, AStoppedCopyEndsAfterTheCurrentChunkAndRemovesThePartialTarget)
{
    writeFileBytes(pc / "big.bin", randomBytes(3 * DeviceFileChunk));
    // Left in its initial state, which is not running, so the copy sees a stop from the beginning.
    TaskProgressBlock stopped;
    EXPECT_EQ(copyDeviceFile(&device, wide(pc / "big.bin"), &device, wide(pc / "copy.bin"), &stopped), CopyStopped);
    // One of the three chunks was copied and counted before the stop took effect. The count is not
    // taken back when the partial target is removed.
    EXPECT_EQ(stopped.snapshot().done, int64_t(DeviceFileChunk));
    EXPECT_FALSE(fs::exists(pc / "copy.bin"));
}

TEST_F(DeviceFiles, FolderCopyGoesOnPastAFileThatVanishedAndReportsIt)
{
    writeFileBytes(pc / "src" / "a.txt", "a");
    writeFileBytes(pc / "src" / "vanishing.txt", "v");
    writeFileBytes(pc / "src" / "sub" / "b.txt", "bb");
    writeFileBytes(pc / "src" / "sub" / "c.txt", "ccc");
    fs::create_directories(pc / "src" / "empty");

    // The source deletes the file between listing and opening it, which makes the race happen on
    // every run.
    VanishingDevice source(pc / "src" / "vanishing.txt");
    TaskProgressBlock block;
    block.setRunning(true);
    // Neither dst nor deep exists yet, so the copy has to make both. One lost file sets the
    // returned status but does not end the copy.
    EXPECT_EQ(copyDeviceFolder(&source, wide(pc / "src"), &device, wide(pc / "dst" / "deep"), &block),
              CopySourceOpenFailed);
    EXPECT_EQ(readFileBytes(pc / "dst" / "deep" / "a.txt"), "a");
    EXPECT_EQ(readFileBytes(pc / "dst" / "deep" / "sub" / "b.txt"), "bb");
    EXPECT_EQ(readFileBytes(pc / "dst" / "deep" / "sub" / "c.txt"), "ccc");
    EXPECT_TRUE(fs::is_directory(pc / "dst" / "deep" / "empty"));
    EXPECT_FALSE(fs::exists(pc / "dst" / "deep" / "vanishing.txt"));
    // Files of 1, 2 and 3 bytes arrived. The vanished file's single byte is not counted.
    EXPECT_EQ(block.snapshot().done, 6);

    // The vanished file is no longer listed, so the same folder now copies without an error.
    EXPECT_EQ(copyDeviceFolder(&device, wide(pc / "src"), &device, wide(pc / "again"), nullptr), 0u);
    EXPECT_EQ(readFileBytes(pc / "again" / "sub" / "c.txt"), "ccc");
    TaskProgressBlock stopped;
    EXPECT_EQ(copyDeviceFolder(&device, wide(pc / "src"), &device, wide(pc / "stopped"), &stopped), FolderCopyStopped);
    // The target folder itself is made before the stop is noticed, but no file or subfolder
    // remains in it.
    EXPECT_TRUE(fs::is_empty(pc / "stopped"));
    // a.txt is a file, so no folder can be made below it.
    EXPECT_EQ(copyDeviceFolder(&device, wide(pc / "src"), &device, wide(pc / "src" / "a.txt" / "x"), nullptr),
              FolderCopyTargetNotMade);
    EXPECT_EQ(copyDeviceFolder(nullptr, wide(pc / "src"), &device, wide(pc / "x"), nullptr),
              FolderCopySourceDeviceMissing);
}

TEST_F(DeviceFiles, ReadTakesWholeFilesUpToTheLimit)
{
    // Filled beforehand to show that a read replaces the old content instead of appending to it.
    std::vector<uint8_t> bytes{1, 2, 3};
    writeFileBytes(pc / "small.bin", "\x01\x02\x03\x04");
    EXPECT_EQ(readDeviceFile(&device, wide(pc / "small.bin"), bytes), 0u);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3, 4}));

    writeFileBytes(pc / "empty.bin", "");
    EXPECT_EQ(readDeviceFile(&device, wide(pc / "empty.bin"), bytes), 0u) << "an empty file reads as no bytes";
    EXPECT_TRUE(bytes.empty());

    // Sparse files of the limit's size and one byte more.
    writeFileBytes(pc / "limit.bin", "");
    // Growing the file this way gives it the full length without writing the data.
    fs::resize_file(pc / "limit.bin", MaxDeviceFileRead);
    EXPECT_EQ(readDeviceFile(&device, wide(pc / "limit.bin"), bytes), 0u);
    EXPECT_EQ(bytes.size(), MaxDeviceFileRead);
    fs::resize_file(pc / "limit.bin", MaxDeviceFileRead + 1);
    // The limit itself is still allowed; one byte more is refused. The vector holds the previous
    // result at this point, so the check below proves that a refused read empties it.
    EXPECT_EQ(readDeviceFile(&device, wide(pc / "limit.bin"), bytes), ReadTooLarge);
    EXPECT_TRUE(bytes.empty());

    EXPECT_EQ(readDeviceFile(&device, wide(pc / "missing.bin"), bytes), ReadItemMissing);
    // A folder exists, so it fails at opening and not as a missing item.
    EXPECT_EQ(readDeviceFile(&device, wide(pc), bytes), ReadOpenFailed) << "a folder";
    EXPECT_EQ(readDeviceFile(nullptr, wide(pc / "small.bin"), bytes), ReadArgumentMissing);
}

TEST_F(DeviceFiles, WriteMakesTheWholeFileEvenWhenItIsEmpty)
{
    // One full chunk and 7 more bytes, so a write that stops after the first chunk would be
    // caught.
    const std::string content = randomBytes(DeviceFileChunk + 7);
    EXPECT_EQ(writeDeviceFile(&device, wide(pc / "w.bin"), std::vector<uint8_t>(content.begin(), content.end())), 0u);
    EXPECT_EQ(readFileBytes(pc / "w.bin"), content);

    // Overwrites the longer file from above, so it has to be cut to nothing, not merely left
    // alone.
    EXPECT_EQ(writeDeviceFile(&device, wide(pc / "w.bin"), {}), 0u);
    EXPECT_TRUE(fs::exists(pc / "w.bin"));
    EXPECT_EQ(fs::file_size(pc / "w.bin"), 0u) << "no bytes make an empty file";

    EXPECT_EQ(writeDeviceFileText(&device, wide(pc / "t.txt"), "text"), 0u);
    EXPECT_EQ(readFileBytes(pc / "t.txt"), "text");
    EXPECT_EQ(writeDeviceFileText(&device, wide(pc / "none.txt"), ""), 0u);
    EXPECT_TRUE(fs::exists(pc / "none.txt"));

    // Unlike the folder copy, a single write does not make missing parent folders.
    EXPECT_EQ(writeDeviceFile(&device, wide(pc / "no" / "w.bin"), {1}), WriteOpenFailed);
    EXPECT_EQ(writeDeviceFile(nullptr, wide(pc / "w.bin"), {1}), WriteArgumentMissing);
    // The text form reports a missing argument with a status of its own, distinct from that of
    // writeDeviceFile.
    EXPECT_EQ(writeDeviceFileText(&device, L"", "x"), WriteTextArgumentMissing);
    EXPECT_EQ(fileSize(wide(pc / "t.txt")), 4u);
    // A missing file gives 0 just as an empty one does, so this is no test for existence.
    EXPECT_EQ(fileSize(wide(pc / "missing")), 0u);
}
