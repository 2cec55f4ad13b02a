// Folder trees through any device: making, deleting and measuring them, and
// the open-item guard.

#include "DeviceUtil/LocalDevice.h"

#include "WidePath.h"
#include "WideText.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using recordtests::wide;
using testsupport::makeTempDir;
using testsupport::readFileBytes;
using testsupport::writeFileBytes;

namespace {

// Gives each test a tree to work on and a separate folder that the tree reaches only through the
// link sub/linked, so an operation that follows links shows up as damage or extra size there. The
// file sizes all differ, which lets a wrong total point to the file that was missed.
class DeviceFolderTree : public testing::Test
{
protected:
    void SetUp() override
    {
        writeFileBytes(tree / "keep.txt", "12345");
        writeFileBytes(tree / "drop.txt", "123");
        // Shares its name with the top-level keep.txt, so a keep list applied below the top level
        // would be noticed.
        writeFileBytes(tree / "sub" / "keep.txt", std::string(100, 'k'));
        writeFileBytes(tree / "sub" / "deeper" / "x.bin", std::string(1000, 'x'));
        writeFileBytes(outside / "precious.txt", std::string(7, 'p'));
        fs::create_directory_symlink(outside, tree / "sub" / "linked");
    }

    CKvLocalDevice device;
    const fs::path tree = makeTempDir("tree");
    const fs::path outside = makeTempDir("outside");
};

} // namespace

TEST_F(DeviceFolderTree, CreateDirectoriesMakesEveryMissingFolderAndReportsTheResult)
{
    const fs::path target = makeTempDir("make");
    struct Case
    {
        std::wstring path;
        bool made;
    };
    // The order matters: the second case needs the folder made by the first, and the fourth builds
    // on the c made by the third. The overlong case passes MaxDevicePath by the length of the
    // target prefix plus its slash.
    const Case cases[] = {
        {wide(target / "a" / "b" / "\u00e7"), true},
        {wide(target / "a" / "b" / "\u00e7"), true}, // already there
        {wide(target / "c" / "d") + L"/", true},
        {wide(target / "c") + L"//e", true}, // doubled separators
        {wide(tree / "keep.txt" / "below"), false}, // a file is in the way
        {wide(target) + L"/" + std::wstring(MaxDevicePath, L'x'), false},
        {L"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(createDirectories(&device, c.path), c.made) << widetext::toUtf8(c.path).substr(0, 200);
        if (c.made) {
            EXPECT_TRUE(fs::is_directory(widetext::toUtf8(c.path)));
        }
    }
    EXPECT_FALSE(createDirectories(nullptr, wide(target / "x")));
}

TEST_F(DeviceFolderTree, DeleteTreeRemovesEverythingButNeverFollowsALink)
{
    EXPECT_TRUE(deleteTree(&device, wide(tree) + L"/"));
    EXPECT_FALSE(fs::exists(tree));
    EXPECT_EQ(readFileBytes(outside / "precious.txt"), "ppppppp") << "the linked folder's files stay";
    // A path that is already gone counts as success, so deleting twice is harmless to callers.
    EXPECT_TRUE(deleteTree(&device, wide(tree))) << "nothing left to delete";

    writeFileBytes(outside / "single.txt", "s");
    // A plain file is accepted as the root of a tree.
    EXPECT_TRUE(deleteTree(&device, wide(outside / "single.txt")));
    EXPECT_FALSE(fs::exists(outside / "single.txt"));
    EXPECT_FALSE(deleteTree(nullptr, wide(outside)));
}

TEST_F(DeviceFolderTree, DeleteTreeExceptKeepsListedFilesOfTheTopLevelOnly)
{
    EXPECT_TRUE(deleteTreeExcept(&device, wide(tree), {L"keep.txt"}));
    EXPECT_TRUE(fs::exists(tree / "keep.txt"));
    EXPECT_FALSE(fs::exists(tree / "drop.txt"));
    EXPECT_FALSE(fs::exists(tree / "sub")) << "subfolders go whole, listed names or not";
    EXPECT_TRUE(fs::exists(outside / "precious.txt"));
    // An empty keep list on a file must not fall back to deleting it, as deleteTree would.
    EXPECT_FALSE(deleteTreeExcept(&device, wide(tree / "keep.txt"), {})) << "not a folder";
    EXPECT_TRUE(fs::exists(tree / "keep.txt"));
}

TEST_F(DeviceFolderTree, TreeSizeAddsTheFilesBelowAFolder)
{
    fs::create_directories(tree / "empty");
    // The sum is 1108. Following the link would add the 7 bytes of precious.txt and give 1115.
    EXPECT_EQ(treeSize(&device, wide(tree)), 5u + 3u + 100u + 1000u) << "the linked folder does not count";
    EXPECT_EQ(treeSize(&device, wide(tree / "sub" / "deeper" / "x.bin")), 1000u);
    EXPECT_EQ(treeSize(&device, wide(tree / "empty")), 0u);
    // A missing path and an empty folder both give 0, so the size alone cannot tell them apart.
    EXPECT_EQ(treeSize(&device, wide(tree / "missing")), 0u);
}

TEST_F(DeviceFolderTree, FileHandleWorksOnItsOwnLocalDeviceAndRefusesWithoutAnItem)
{
    KvFileHandle handle;
    // Starts at 1 so that the check below proves a refused read resets the count.
    uint32_t done = 1;
    char buffer[16];
    EXPECT_FALSE(handle.read(buffer, sizeof buffer, done)) << "nothing open";
    EXPECT_EQ(done, 0u);
    EXPECT_FALSE(handle.open(wide(tree / "missing.txt"), OpenForRead));
    EXPECT_FALSE(handle.open(L"", OpenForRead));
    ASSERT_TRUE(handle.open(wide(tree / "keep.txt"), OpenForRead));
    ASSERT_TRUE(handle.read(buffer, sizeof buffer, done));
    EXPECT_EQ(std::string(buffer, done), "12345");

    // keep.txt is still open here. The handle must let go of it before taking the new item, with
    // no close by the caller.
    ASSERT_TRUE(handle.open(wide(tree / "written.txt"), OpenForWrite)) << "opening again closes the first item";
    ASSERT_TRUE(handle.write("new", 3, done));
    handle.close();
    EXPECT_FALSE(handle.isOpen());
    EXPECT_EQ(readFileBytes(tree / "written.txt"), "new");
}
