// The local disk through the device interface: listings, item descriptions,
// open items and single-item changes, over temporary folders.

#include "DeviceUtil/LocalDevice.h"

#include "WidePath.h"
#include "WideText.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/stat.h>

namespace fs = std::filesystem;
using recordtests::wide;
using testsupport::makeTempDir;
using testsupport::readFileBytes;
using testsupport::writeFileBytes;

namespace {

// The part of a KvFileInfo that is the same on every run. Times are left out because they would
// make whole listings impossible to compare.
struct Entry
{
    int32_t kind;
    uint64_t size;
    bool link;
    // The memberwise comparison is what lets two maps of entries be compared with a single
    // EXPECT_EQ.
    bool operator==(const Entry&) const = default;
};

// Collects a folder's entries by name. FindFirstItem already delivers the first entry along with
// the handle, hence the do-while: a plain while on FindNextItem would lose it. Without a valid
// handle the map stays empty, and nothing needs closing.
std::map<std::wstring, Entry> listing(IKvDevice& device, const std::wstring& folder)
{
    std::map<std::wstring, Entry> entries;
    KvFileInfo info{};
    const KvHandle search = device.FindFirstItem(folder, info);
    if (!isValidHandle(search))
        return entries;
    do
        EXPECT_TRUE(entries.emplace(info.nameText(), Entry{info.kind, info.size, info.isLink()}).second)
            << "listed twice";
    while (device.FindNextItem(search, info));
    device.FindCloseItem(search);
    return entries;
}

// Sets the access time and the modification time to the same second. A failed ASSERT leaves only
// this helper, so the calling test would carry on.
void setModificationTime(const fs::path& path, std::time_t seconds)
{
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The root holds one of each kind of entry: a file, an empty file with a non-ASCII name, a folder
// with content and a link to a folder outside it.
class LocalDevice : public testing::Test
{
protected:
    void SetUp() override
    {
        // File times must not depend on the zone (or its summer time).
        ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        ::tzset();
        writeFileBytes(root / "a.txt", "abc");
        writeFileBytes(root / "\u00fc \u00f1.bin", "");
        fs::create_directories(root / "sub");
        writeFileBytes(root / "sub" / "deep.dat", std::string(5000, 'd'));
        writeFileBytes(outside / "kept.txt", "outside");
        fs::create_directory_symlink(outside, root / "link");
    }

    CKvLocalDevice device;
    const fs::path root = makeTempDir("local");
    const fs::path outside = makeTempDir("outside");
};

} // namespace

TEST_F(LocalDevice, ListingReportsEveryEntryOnceWithItsKindAndSize)
{
    // Folders report size 0, although sub holds 5000 bytes. The link is reported as a folder with
    // its link flag set, so code that walks a tree must test isLink before descending.
    const std::map<std::wstring, Entry> expected = {
        {L"a.txt", {KvFileInfo::File, 3, false}},
        {L"\u00fc \u00f1.bin", {KvFileInfo::File, 0, false}},
        {L"sub", {KvFileInfo::Folder, 0, false}},
        {L"link", {KvFileInfo::Folder, 0, true}},
    };
    EXPECT_EQ(listing(device, wide(root)), expected);
    EXPECT_EQ(listing(device, wide(root) + L"/"), expected) << "a trailing slash changes nothing";
}

TEST_F(LocalDevice, FindFirstItemOfAFileDescribesItWithoutASearch)
{
    setModificationTime(root / "a.txt", 1700000000);
    KvFileInfo info{};
    // The result is 0 even though the file was found, because there is nothing more to list.
    // Callers learn about the file from info, not from the handle.
    EXPECT_EQ(device.FindFirstItem(wide(root / "a.txt"), info), 0);
    EXPECT_EQ(info.nameText(), L"a.txt");
    EXPECT_EQ(info.kind, KvFileInfo::File);
    EXPECT_EQ(info.size, 3u);
    EXPECT_EQ(info.lastWriteTime, 1700000000) << "file times are UTC seconds, whatever the local zone";
    EXPECT_GT(info.creationTime, 0);
}

TEST_F(LocalDevice, EmptyOrMissingFoldersStartNoSearch)
{
    fs::create_directories(root / "empty");
    for (const fs::path& folder : {root / "empty", root / "missing"}) {
        KvFileInfo info{};
        // An empty folder and a missing one give the same result. FindNextItem must also refuse 0
        // and -1, so a caller that skips the handle check gets no entries.
        EXPECT_EQ(device.FindFirstItem(wide(folder), info), 0) << folder;
        EXPECT_FALSE(device.FindNextItem(0, info));
        EXPECT_FALSE(device.FindNextItem(-1, info));
    }
}

TEST_F(LocalDevice, EntriesThatVanishDuringTheListingAreNotReported)
{
    fs::create_directories(root / "many");
    for (int i = 0; i < 40; ++i)
        writeFileBytes(root / "many" / ("f" + std::to_string(i)), "x");
    KvFileInfo info{};
    const KvHandle search = device.FindFirstItem(wide(root / "many"), info);
    ASSERT_TRUE(isValidHandle(search));
    fs::remove_all(root / "many");
    // FindFirstItem has already delivered one of the 40 files. The other 39 are gone by now, so
    // the search has to end without reporting any of them, even if their names were read earlier.
    while (device.FindNextItem(search, info))
        ADD_FAILURE() << "reported a deleted entry: " << widetext::toUtf8(info.nameText());
    device.FindCloseItem(search);
}

TEST_F(LocalDevice, GetItemInfoDescribesThePathOrItsFirstWildcardMatch)
{
    KvFileInfo info{};
    ASSERT_TRUE(device.GetItemInfo(wide(root / "sub"), info));
    EXPECT_EQ(info.nameText(), L"sub");
    EXPECT_TRUE(info.isFolder());

    ASSERT_TRUE(device.GetItemInfo(wide(root / "*.txt"), info));
    EXPECT_EQ(info.nameText(), L"a.txt");
    EXPECT_TRUE(device.IsItemExist(wide(root / "sub" / "d??p.dat")));
    EXPECT_FALSE(device.IsItemExist(wide(root / "none*")));
    EXPECT_FALSE(device.IsItemExist(wide(root / "missing")));
}

TEST_F(LocalDevice, OpenItemReadsExistingFilesAndCreatesOrEmptiesForWriting)
{
    const std::wstring file = wide(root / "new.bin");
    // A failed open gives -1, whereas a search that does not start gives 0.
    EXPECT_EQ(device.OpenItem(file, OpenForRead), -1) << "reading needs an existing file";
    EXPECT_EQ(device.OpenItem(wide(root / "sub"), OpenForRead), -1) << "a folder is not an item";

    KvHandle item = device.OpenItem(file, OpenForWrite);
    ASSERT_TRUE(isValidHandle(item));
    uint32_t done = 0;
    ASSERT_TRUE(device.WriteItem(item, "hello", 5, done));
    EXPECT_EQ(done, 5u);
    // Returns the new position, 100 in a file of 5 bytes. As no write follows, the file does not
    // grow, and the read below still finds just 5 bytes.
    EXPECT_EQ(device.SeekItem(item, 100), 100) << "seeking beyond the end succeeds";
    EXPECT_TRUE(device.CloseItem(item));

    item = device.OpenItem(file, OpenForRead);
    ASSERT_TRUE(isValidHandle(item));
    char buffer[8] = {};
    // The buffer has room for 8 bytes but the file holds 5. A short read succeeds, and done tells
    // how much of the buffer counts.
    ASSERT_TRUE(device.ReadItem(item, buffer, sizeof buffer, done));
    EXPECT_EQ(std::string(buffer, done), "hello");
    EXPECT_FALSE(device.WriteItem(item, "x", 1, done)) << "opened for reading only";
    EXPECT_TRUE(device.CloseItem(item));

    // Mode 0 is neither of the two named modes and acts like writing: the 5 bytes are lost on
    // opening, without any write.
    item = device.OpenItem(file, 0);
    ASSERT_TRUE(isValidHandle(item));
    EXPECT_TRUE(device.CloseItem(item));
    EXPECT_EQ(fs::file_size(root / "new.bin"), 0u) << "any other mode empties the file";
}

TEST_F(LocalDevice, SingleItemChangesReportTheirResultAndNeverReplaceATarget)
{
    EXPECT_TRUE(device.MakeDir(wide(root / "made")));
    EXPECT_FALSE(device.MakeDir(wide(root / "made")));
    // MakeDir makes one level only; createDirectories is the call that fills in missing parents.
    EXPECT_FALSE(device.MakeDir(wide(root / "no" / "parent")));
    EXPECT_FALSE(device.RemoveDir(wide(root / "sub"))) << "not empty";
    EXPECT_TRUE(device.RemoveDir(wide(root / "made")));
    EXPECT_FALSE(device.DeleteItem(wide(root / "sub"))) << "folders are not deleted as items";

    writeFileBytes(root / "b.txt", "bee");
    // A plain POSIX rename would silently replace b.txt. The device has to refuse instead and
    // leave both files with their content.
    EXPECT_FALSE(device.RenameItem(wide(root / "a.txt"), wide(root / "b.txt")));
    EXPECT_EQ(readFileBytes(root / "a.txt"), "abc");
    EXPECT_EQ(readFileBytes(root / "b.txt"), "bee");
    EXPECT_TRUE(device.RenameItem(wide(root / "a.txt"), wide(root / "\u00e4.txt")));
    EXPECT_EQ(readFileBytes(root / "\u00e4.txt"), "abc");
    EXPECT_TRUE(device.DeleteItem(wide(root / "\u00e4.txt")));
    EXPECT_FALSE(fs::exists(root / "\u00e4.txt"));

    EXPECT_GT(device.GetFreeSpace(wide(root)), 0u);
    // An empty path gives 0 rather than the space of the current folder.
    EXPECT_EQ(device.GetFreeSpace(L""), 0u);
}

TEST(DeviceObjects, TakeConsecutiveIdsAndCountReferences)
{
    CKvLocalDevice first;
    // Made with new because the last Release deletes the object; a device on the stack must never
    // reach that point.
    auto* second = new CKvLocalDevice;
    // Only a lower bound can be checked, since devices made earlier in the same process have used
    // up ids. The next id is exact because nothing else makes a device in between.
    EXPECT_GE(first.objectId().toInt(), 1001);
    EXPECT_EQ(second->objectId().toInt(), first.objectId().toInt() + 1);
    EXPECT_EQ(second->objectId().size(), 4u) << "one segment";
    {
        KvFileHandle handle(second);
        // The count goes from 1 after new to 2 with the handle, and to 3 here. Release brings it
        // back to 2, the handle's destructor to 1, and the final Release to 0.
        EXPECT_EQ(second->AddRef(), 3) << "the handle holds a reference";
        EXPECT_EQ(second->Release(), 2);
    }
    EXPECT_EQ(second->Release(), 0) << "the last release deletes the device";
}
