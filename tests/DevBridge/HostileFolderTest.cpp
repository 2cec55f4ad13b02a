// Device folders that someone else shaped: links out of the folder and
// within it, FIFOs and folders where files belong, huge and deep inputs,
// odd names, numbers at their limits. Each case runs in a forked child with a
// hard timeout: nothing may block for good, nothing outside the device folder
// is read, written or removed, and what cannot be read fails with a status.

#include "BridgeTestSupport.h"
#include "support/ForkedChild.h"
#include "support/MainLog.h"
#include "support/MediaFiles.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <functional>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::DeviceFixture;
using testsupport::FixtureDevice;
using testsupport::ForkedChild;
namespace fs = std::filesystem;

namespace {

// The fixture gives the untouched device index 1 and the one a case breaks index 2. The index is
// the first segment of an id, so {Bad, CameraRoll, 1} is the photo with key 1 on the broken
// device.
constexpr int Good = 1;
constexpr int Bad = 2;
// Category numbers, the second segment of an id. They also pick the folder on disk through
// categoryFolder.
constexpr int Music = 0, Playlists = 3, PhotoLibrary = 12, CameraRoll = 13, Bookmarks = 20, Notes = 26, Contacts = 29;
// Content of the files outside. It is compared twice: in the child against exported bytes, and in
// the parent after the child has ended, to show that the files still hold it.
const std::string kSecret = "untouched";

// A folder beside the devices root that links point at.
struct Outside
{
    fs::path folder;
    fs::path secret() const { return folder / "secret"; } // a file with kSecret in it
    fs::path victim() const { return folder / "victim"; } // a folder with one file, keep.jpg
    fs::path dump() const { return folder / "dump"; } // where exports go
};

// Shortens the helper's name for the many ids below; segments run from device to category to item
// key.
CKvID id(std::initializer_list<int32_t> segments)
{
    return devbridgetests::id(segments);
}

// The checks of the child: failures are collected as text for the parent.
class Probe
{
public:
    // Holds a reference, not a copy: the Outside of the test must live as long as the probe does.
    explicit Probe(const Outside& outside) : outside(outside) { }
    const Outside& outside;

    // A failed check does not end the probe, so one run reports all failures of a case. A gtest
    // assertion would not do here: a failure recorded in the forked child stays in the child's
    // memory and the parent would not count it.
    void check(bool ok, const std::string& what)
    {
        if (!ok)
            report += "FAILED: " + what + "\n";
    }
    // Hands back the raw status, for cases where the failure itself is the point. The list is
    // emptied first so that values of an earlier call are not taken for the answer of this one.
    DevBridgeStatus values(const CKvID& item, const std::wstring& key, std::list<CKvVarValue>& out)
    {
        out.clear();
        return DevBridge_GetAttributes(item, {key}, &out);
    }
    // One value, or nothing when the call fails.
    std::optional<CKvVarValue> value(const CKvID& item, const std::wstring& key)
    {
        std::list<CKvVarValue> out;
        // A successful call that returns no value or several also counts as nothing, so
        // has_value() in a case means success with exactly one value.
        if (values(item, key, out) != 0 || out.size() != 1)
            return std::nullopt;
        return out.front();
    }
    // Nothing means the call failed, an empty vector means the folder was read and has no
    // children. Many cases rest on this difference: a category that cannot be read must not look
    // like an empty one.
    std::optional<std::vector<int32_t>> listed(const CKvID& parent)
    {
        std::list<CKvID> list;
        if (DevBridge_GetChildren(parent, L"", &list, CKvID(0)) != 0)
            return std::nullopt;
        std::vector<int32_t> keys;
        for (const CKvID& c : list)
            keys.push_back(c.toInt());
        return keys;
    }
    // Export of items into a fresh folder: the status and what arrived.
    DevBridgeStatus exportTo(const std::list<CKvID>& items, std::vector<std::string>& contents)
    {
        // Each export gets its own numbered folder, so files left by an earlier one are not
        // counted again. The same number keeps the id passed to the call distinct: 901 for the
        // first export, 902 for the second.
        const fs::path target = outside.dump() / std::to_string(++m_exports);
        fs::create_directories(target);
        const DevBridgeStatus status = DevBridge_ExportItems(items, target.wstring().c_str(), CKvID(900 + m_exports));
        // The contents are collected whatever the status was, since an export may fail and still
        // deliver some items. Anything that is not a regular file is passed over, so a FIFO in the
        // target cannot block the probe. Contents are appended to the vector; callers pass an
        // empty one.
        for (const auto& e : fs::recursive_directory_iterator(target))
            if (e.is_regular_file())
                contents.push_back(testsupport::readFileBytes(e.path()));
        return status;
    }
    std::string report;

private:
    int m_exports = 0;
};

// The hard limit of every case, starting the library included: far above
// what a loaded machine needs, far below what a stall would take.
constexpr std::chrono::seconds kHardLimit{120};

// One row of the test table. shape runs in the parent before the fork, probe in the child after
// it, and logged is looked up by the parent at the end. Many cases fill the fields by position, so
// a new field belongs at the end; the cases with named fields must keep the declared order too.
struct HostileCase
{
    // Becomes part of the gtest name, so it must be unique and made of letters and digits. The
    // test also compares it with "CategoryFolderLinkedOut" to choose the expected file count;
    // renaming that case means changing the comparison.
    std::string name;
    // Breaks the device after the fixture has written it.
    std::function<void(FixtureDevice& bad, const Outside& outside)> shape;
    // Runs in the child with the library started.
    std::function<void(Probe&)> probe;
    // Texts the log holds afterwards.
    std::vector<std::string> logged = {};
    // Folder name of the broken device. The expected log texts begin with "bad/", so a case that
    // sets another name cannot reuse them as they are.
    std::string folder = "bad";
    // Processor time the child may use, the library's threads included (0:
    // only the hard limit): a bound on the work itself, which other work on
    // the machine does not stretch as it stretches the time on the clock.
    std::chrono::seconds processorLimit{0};
    // The child runs as user and group 65534: permissions count, as for
    // anyone but root (the case is skipped when the test cannot switch).
    bool unprivileged = false;
};

// gtest finds this by argument lookup when it prints the parameter; without it the struct would
// show up as a dump of bytes.
void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

// Replaces whatever is at the path, a whole folder included, because create_symlink throws when
// the path exists. If a link is there already, remove_all takes away the link and leaves its
// target alone. The target is stored as given: a relative one is resolved from the folder that
// holds the link, not from the working directory.
void link(const fs::path& target, const fs::path& at)
{
    fs::remove_all(at);
    fs::create_symlink(target, at);
}

// Opening a FIFO for reading normally blocks until a writer comes, and here none ever does, so a
// plain open in the library would run into the hard limit. ASSERT_EQ needs a void function and
// leaves just this one: the calling shape goes on, with the test already marked as failed.
void fifo(const fs::path& at)
{
    fs::remove_all(at);
    ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0);
}

// The highest resident memory of the process so far, which Linux reports in KiB. It does not fall
// when memory is freed, so only the growth between two calls says something about the work in
// between.
long peakKiB()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The six fixed columns and then the extra ones, each of which must bring its own leading tab, as
// in "\tFIRST_NAME:text". A row that fills just KEY and the first extra column therefore has six
// tabs between them: "1\t\t\t\t\t\tName1".
std::string tableHeader(const std::string& columns = {})
{
    return "KEY\tPARENT\tKIND\tFILE\tREF\tCONTAINER" + columns + "\n";
}

bool online(int device)
{
    return DevBridge_OpenDevice(CKvID(device)) == 0;
}

// The shapes and probes are only stored here; each runs later, inside its own test. They capture
// nothing, and take what they need from their arguments.
std::vector<HostileCase> cases()
{
    std::vector<HostileCase> all;

    all.push_back(
        {"PayloadLinkedOutOfTheFolder",
         [](FixtureDevice& bad, const Outside& o) {
             // Only the file is swapped; the table row of photo 1 still names files/IMG_1.jpg, so
             // the library meets the link on its normal way to the payload.
             link(o.secret(), bad.categoryFolder(CameraRoll) / "files" / "IMG_1.jpg");
         },
         [](Probe& p) {
             std::list<CKvVarValue> v;
             p.check(p.values(id({Bad, CameraRoll, 1}), L"A_CONTENT", v) != 0, "content read through the link");
             // The two attributes fail differently: A_CONTENT must return an error, while A_ICON
             // succeeds with no bytes.
             auto icon = p.value(id({Bad, CameraRoll, 1}), L"A_ICON");
             p.check(icon && icon->bytes().size() == 0, "a thumbnail of the outside file");
             std::vector<std::string> got;
             // The whole category is exported, so the intact second photo may arrive beside the
             // failure. For that reason the loop looks for the secret in what arrived instead of
             // asking for an empty folder.
             p.check(p.exportTo({id({Bad, CameraRoll})}, got) != 0, "export reported success");
             for (const std::string& bytes : got)
                 p.check(bytes != kSecret, "the outside file was exported");
         }});

    all.push_back({"PayloadLinkedToDevZero",
                   [](FixtureDevice& bad, const Outside&) {
                       // /dev/zero never reports an end of file: a copy that reads until the end
                       // would not stop, and would fill the disk on the way.
                       link("/dev/zero", bad.categoryFolder(CameraRoll) / "files" / "IMG_1.jpg");
                   },
                   [](Probe& p) {
                       std::vector<std::string> got;
                       p.check(p.exportTo({id({Bad, CameraRoll, 1})}, got) != 0, "export of /dev/zero succeeded");
                       p.check(got.empty(), "something was exported");
                   }});

    all.push_back(
        {"ContactPictureLinkedOut",
         [](FixtureDevice& bad, const Outside& o) { link(o.secret(), bad.categoryFolder(Contacts) / "pic.jpg"); },
         [](Probe& p) {
             std::list<CKvVarValue> v;
             // Only the attribute behind the link may fail; the rest of the row comes from the
             // table and must still read. The contact has key 3 because the test adds it after the
             // two photos.
             p.check(p.values(id({Bad, Contacts, 3}), L"IMAGE", v) != 0, "picture read through the link");
             p.check(p.value(id({Bad, Contacts, 3}), L"FIRST_NAME").has_value(), "the contact itself is lost");
         }});

    all.push_back({"PayloadFolderLinkedOut",
                   [](FixtureDevice& bad, const Outside& o) {
                       // The linked folder holds a keep.jpg, the same file name as photo 2. A
                       // delete that followed the link would remove that file and an import would
                       // add one beside it; the parent sees either when it counts the files there.
                       link(o.victim(), bad.categoryFolder(CameraRoll) / "files");
                       testsupport::writeFileBytes(o.folder / "pc" / "new.jpg", "new picture");
                   },
                   [](Probe& p) {
                       const std::wstring pc = (p.outside.folder / "pc" / "new.jpg").wstring();
                       p.check(DevBridge_ImportFiles({pc}, id({Bad, CameraRoll}), CKvID(5)) != 0,
                               "import into a folder outside reported success");
                       // The status is not checked. What counts is that the rows are gone from the
                       // listing and that, as the parent checks, the file of the same name outside
                       // is still there.
                       DevBridge_DeleteItems({id({Bad, CameraRoll, 1}), id({Bad, CameraRoll, 2})});
                       auto after = p.listed(id({Bad, CameraRoll}));
                       p.check(after && after->empty(), "the deleted items are still listed");
                   }});

    all.push_back({"CategoryFolderLinkedOut",
                   [](FixtureDevice& bad, const Outside& o) {
                       // Puts a well-formed table behind the link, so a listing that followed it
                       // would succeed and show an item. This also makes items.tsv the second file
                       // in the folder outside, which is why the parent expects two files for this
                       // case.
                       testsupport::writeFileBytes(o.victim() / "items.tsv", tableHeader() + "1\t\t\tkeep.jpg\t\t\n");
                       link(o.victim(), bad.categoryFolder(PhotoLibrary));
                       testsupport::writeFileBytes(o.folder / "pc" / "new.jpg", "new picture");
                   },
                   [](Probe& p) {
                       p.check(!p.listed(id({Bad, PhotoLibrary})), "a category outside the device was listed");
                       const std::wstring pc = (p.outside.folder / "pc" / "new.jpg").wstring();
                       p.check(DevBridge_ImportFiles({pc}, id({Bad, PhotoLibrary}), CKvID(6)) != 0,
                               "import into a category outside reported success");
                       p.check(p.listed(id({Bad, CameraRoll})).has_value(), "the other categories fail too");
                   }});

    all.push_back({"LinksThatStayInside",
                   [](FixtureDevice& bad, const Outside&) {
                       const fs::path files = bad.categoryFolder(CameraRoll) / "files";
                       // Relative to the files folder, so both names lie side by side inside the
                       // device.
                       link("IMG_1.jpg", files / "keep.jpg");
                       fs::create_directories(bad.folder() / "facts");
                       // The move has to come first: link() removes what is at the path, and the
                       // only copy of the facts would go with it.
                       fs::rename(bad.folder() / "device.ini", bad.folder() / "facts" / "device.ini");
                       link("facts/device.ini", bad.folder() / "device.ini");
                   },
                   [](Probe& p) {
                       p.check(online(Bad), "a device whose facts file links inside it is offered");
                       auto content = p.value(id({Bad, CameraRoll, 2}), L"A_CONTENT"); // keep.jpg
                       // keep.jpg itself had 10 bytes and IMG_1.jpg has 3000, so the size shows
                       // that the link was followed.
                       p.check(content && content->bytes().size() == 3000, "a payload linked inside is served");
                   }});

    all.push_back({"FifoAsFactsFile",
                   [](FixtureDevice& bad, const Outside&) { fifo(bad.folder() / "device.ini"); },
                   [](Probe& p) {
                       // Both devices are read by the same library instance; the good one
                       // answering shows that the FIFO held up neither the start nor later calls.
                       p.check(online(Good), "the good device is there");
                       p.check(!online(Bad), "a FIFO is taken as facts");
                       p.check(p.listed(id({Good, Contacts})).has_value(), "calls on the good device answer");
                   },
                   {"bad/device.ini cannot be read"}});

    all.push_back({"FifoAsTable",
                   [](FixtureDevice& bad, const Outside&) { fifo(bad.categoryFolder(Contacts) / "items.tsv"); },
                   [](Probe& p) {
                       // Listing and counting are separate calls into the library, so both are
                       // checked for failing instead of answering with nothing.
                       p.check(!p.listed(id({Bad, Contacts})), "a FIFO table reads as a category");
                       int count = 0;
                       p.check(DevBridge_CountChildren(id({Bad, Contacts}), L"", &count) != 0, "count of a FIFO");
                       p.check(p.listed(id({Bad, CameraRoll})).has_value(), "other categories fail too");
                   },
                   {"bad/Contacts/items.tsv cannot be read"}});

    all.push_back(
        {"FifoAsPayload",
         [](FixtureDevice& bad, const Outside&) { fifo(bad.categoryFolder(CameraRoll) / "files" / "IMG_1.jpg"); },
         [](Probe& p) {
             std::list<CKvVarValue> v;
             p.check(p.values(id({Bad, CameraRoll, 1}), L"A_CONTENT", v) != 0, "content of a FIFO");
             auto icon = p.value(id({Bad, CameraRoll, 1}), L"A_ICON");
             p.check(icon && icon->bytes().size() == 0, "a thumbnail of a FIFO");
             std::vector<std::string> got;
             // An unreadable item makes the export fail as a whole but must not stop it: the
             // status is an error and the one file that arrives is keep.jpg.
             p.check(p.exportTo({id({Bad, CameraRoll})}, got) != 0, "export of a FIFO succeeded");
             p.check(got.size() == 1, "the readable photo is exported");
         }});

    // The parent, running as root, takes away all mode bits; the child then reads as another user,
    // for whom they count. Root would read the file regardless, so without the switch of user the
    // case would prove nothing.
    all.push_back(
        {.name = "PayloadWithoutPermission",
         .shape =
             [](FixtureDevice& bad, const Outside&) {
                 fs::permissions(bad.categoryFolder(CameraRoll) / "files" / "IMG_1.jpg", fs::perms::none);
             },
         .probe =
             [](Probe& p) {
                 std::list<CKvVarValue> v;
                 p.check(p.values(id({Bad, CameraRoll, 1}), L"A_CONTENT", v) != 0,
                         "a payload without permission reads as empty content");
                 p.check(p.value(id({Bad, CameraRoll, 2}), L"A_CONTENT").has_value(), "the other photo reads");
             },
         .unprivileged = true});

    // Without search permission on the folder not even the table inside it can be looked up. That
    // must come back as a failed listing, not as a category without contacts.
    all.push_back(
        {.name = "CategoryFolderWithoutPermission",
         .shape = [](FixtureDevice& bad,
                     const Outside&) { fs::permissions(bad.categoryFolder(Contacts), fs::perms::none); },
         .probe =
             [](Probe& p) {
                 p.check(!p.listed(id({Bad, Contacts})), "a category folder without permission reads as empty");
                 p.check(p.listed(id({Bad, CameraRoll})).has_value(), "the other categories fail too");
             },
         .unprivileged = true});

    // Here the folder stays open to the child and just the table is closed, so the lookup succeeds
    // and the open fails.
    all.push_back({.name = "TableWithoutPermission",
                   .shape =
                       [](FixtureDevice& bad, const Outside&) {
                           fs::permissions(bad.categoryFolder(CameraRoll) / "items.tsv", fs::perms::none);
                       },
                   .probe =
                       [](Probe& p) {
                           p.check(!p.listed(id({Bad, CameraRoll})), "a table without permission reads as empty");
                           p.check(p.listed(id({Bad, Contacts})).has_value(), "the other categories fail too");
                       },
                   .unprivileged = true});

    all.push_back({"FolderAsTable",
                   [](FixtureDevice& bad, const Outside&) {
                       // The file must go first, since create_directories cannot make a folder
                       // where a file is. Linux lets a folder be opened for reading and refuses
                       // only the read, so checking the open alone would not catch this.
                       fs::remove(bad.categoryFolder(Contacts) / "items.tsv");
                       fs::create_directories(bad.categoryFolder(Contacts) / "items.tsv");
                   },
                   [](Probe& p) {
                       p.check(!p.listed(id({Bad, Contacts})), "a folder as table reads as empty");
                   },
                   {"bad/Contacts/items.tsv cannot be read (Is a directory)"}});

    all.push_back({"FileAsCategoryFolder",
                   [](FixtureDevice& bad, const Outside&) {
                       // Looking up items.tsv below a plain file fails with ENOTDIR rather than
                       // ENOENT, so it is another error than that of a file that does not exist.
                       testsupport::writeFileBytes(bad.categoryFolder(Notes), "not a folder");
                   },
                   [](Probe& p) {
                       p.check(!p.listed(id({Bad, Notes})), "a file as category folder reads as empty");
                   },
                   {"bad/Notes/items.tsv cannot be read"}});

    all.push_back({"FolderAsFactsFile",
                   [](FixtureDevice& bad, const Outside&) {
                       fs::remove(bad.folder() / "device.ini");
                       fs::create_directories(bad.folder() / "device.ini");
                   },
                   [](Probe& p) { p.check(!online(Bad), "a folder as facts file"); },
                   {"bad/device.ini cannot be read (Is a directory)"}});

    all.push_back({"FactsFileOverOneMebibyte",
                   [](FixtureDevice& bad, const Outside&) {
                       // The comment line alone has 1048576 times x; the text around it puts the
                       // file 27 bytes over the mebibyte. The first two lines are proper facts, so
                       // the size is the reason to refuse the file.
                       testsupport::writeFileBytes(bad.folder() / "device.ini",
                                                   "[Device]\nDeviceName=big\n; " + std::string(1 << 20, 'x') + "\n");
                   },
                   [](Probe& p) { p.check(!online(Bad), "a facts file over 1 MiB is used"); },
                   {"bad/device.ini cannot be read (File too large)"}});

    all.push_back({"GarbageFactsFile",
                   [](FixtureDevice& bad, const Outside&) {
                       std::string garbage;
                       // Fixed garbage, the same in each run: 0, 138, 25 and so on. As 251 is
                       // prime, any 251 bytes in a row hold all values from 0 to 250, NUL and line
                       // breaks among them.
                       for (int i = 0; i < 5000; ++i)
                           garbage.push_back(static_cast<char>((i * 7919) % 251));
                       testsupport::writeFileBytes(bad.folder() / "device.ini", garbage);
                   },
                   [](Probe& p) { p.check(!online(Bad), "garbage taken as facts"); },
                   {"bad/device.ini line 1: ", "bad/device.ini cannot be read"}});

    all.push_back({.name = "FactsFileOfAHundredThousandKeys",
                   .shape =
                       [](FixtureDevice& bad, const Outside&) {
                           // Stays under the mebibyte at which a facts file is refused, so the
                           // keys really are parsed. Comparing each new key with all earlier ones
                           // would take about five billion comparisons, which the processor limit
                           // is there to catch. The [State] section stands at the end, behind all
                           // the keys.
                           std::string text = "[Device]\nIndex=2\nDeviceName=Many\nProductVersion=10.3\n";
                           for (int i = 0; i < 100000; ++i) // 889 KB, as a careless tool once wrote
                               text += "K" + std::to_string(i) + "=" + std::to_string(i % 10) + "\n";
                           text += "[State]\nConnected=1\n";
                           testsupport::writeFileBytes(bad.folder() / "device.ini", text);
                       },
                   .probe =
                       [](Probe& p) {
                           auto name = p.value(CKvID(Bad), L"DeviceName");
                           p.check(name && name->wstr() && std::wstring(name->wstr()) == L"Many", "the facts are read");
                           p.check(p.listed(id({Good, Contacts})).has_value(), "calls answer");
                       },
                   .processorLimit = std::chrono::seconds(8)}); // read in linear time: well below a second

    all.push_back({"HugeTableAndLongLine",
                   [](FixtureDevice& bad, const Outside&) {
                       // Two kinds of size in one table: 200000 short rows, then one row with a
                       // cell of 8 MiB. The cell is plain ASCII, so its length in wide characters
                       // equals its length in bytes, 8388608.
                       std::string table = tableHeader("\tFIRST_NAME:text\tNOTES:text");
                       for (int i = 1; i <= 200000; ++i)
                           table += std::to_string(i) + "\t\t\t\t\t\tName" + std::to_string(i) + "\t\n";
                       table += "200001\t\t\t\t\t\tLong\t" + std::string(8 << 20, 'n') + "\n";
                       bad.writeRawTable(Contacts, table);
                   },
                   [](Probe& p) {
                       auto keys = p.listed(id({Bad, Contacts}));
                       p.check(keys && keys->size() == 200001, "every row is listed");
                       auto notes = p.value(id({Bad, Contacts, 200001}), L"NOTES");
                       p.check(notes && notes->wstr() && std::wcslen(notes->wstr()) == (8u << 20), "the long cell");
                   }});

    all.push_back({"SeventyThousandColumnNames",
                   [](FixtureDevice& bad, const Outside&) {
                       // Each cell holds the number of its own column, so a mix-up shows in the
                       // value. The row starts with five tabs only, because each added cell brings
                       // its own.
                       std::string header, row = "1\t\t\t\t\t";
                       for (int i = 0; i < 70000; ++i) {
                           header += "\tC" + std::to_string(i) + ":int64";
                           row += "\t" + std::to_string(i);
                       }
                       bad.writeRawTable(Notes, tableHeader(header) + row + "\n");
                   },
                   [](Probe& p) {
                       // The columns on both sides of the 16-bit limit and the two ends. With an
                       // index cut to 16 bits, C65536 would read the 0 of C0.
                       for (int column : {0, 65535, 65536, 69999}) {
                           auto v = p.value(id({Bad, Notes, 1}), L"C" + std::to_wstring(column));
                           p.check(v && v->int64Ptr() && *v->int64Ptr() == column,
                                   "column C" + std::to_string(column) + " reads another column's value");
                       }
                   }});

    all.push_back({"DeepChainOfParents",
                   [](FixtureDevice& bad, const Outside&) {
                       // Each row names the row before it as its parent, and row 1 has none, which
                       // makes folders nested 100000 deep. Code that calls itself once per level
                       // could use up its stack here.
                       std::string table = tableHeader("\tA_NAME:text\tURL:text");
                       for (int i = 1; i <= 100000; ++i)
                           table += std::to_string(i) + "\t" + (i > 1 ? std::to_string(i - 1) : "") + "\t\t\t\t1\tF"
                                    + std::to_string(i) + "\t\n";
                       bad.writeRawTable(Bookmarks, table);
                   },
                   [](Probe& p) {
                       auto top = p.listed(id({Bad, Bookmarks}));
                       p.check(top && !top->empty(), "the folders are listed");
                       CKvID created;
                       // The new bookmark changes the category, and the commit after it has to
                       // write the whole chain out again, not just read it.
                       p.check(DevBridge_CreateChild(id({Bad, Bookmarks}), L"", &created, {L"A_NAME", L"URL"},
                                                     {CKvVarValue(L"x"), CKvVarValue(L"https://example.org")})
                                   == 0,
                               "a bookmark is created");
                       p.check(DevBridge_Commit(id({Bad, Bookmarks})) == 0, "the deep table is written again");
                   }});

    all.push_back({"OddNames",
                   [](FixtureDevice& bad, const Outside&) {
                       // The doubled backslashes put the two characters \n and \t into the cell as
                       // escapes, while \x01 and \xff are raw bytes, the latter not valid UTF-8.
                       // One column name contains a colon, so its type is what follows the last
                       // one; another column has no name at all.
                       bad.writeRawTable(Notes, tableHeader("\tSUBJECT:text\tWEIRD:COLUMN:int64\t:text")
                                                    + "1\t\t\t\t\t\t../../line\\nbreak\\t\x01\xff\t42\tx\n");
                   },
                   [](Probe& p) {
                       auto name = p.value(CKvID(Bad), L"DeviceName");
                       p.check(name && name->wstr(), "the oddly named device is there");
                       auto subject = p.value(id({Bad, Notes, 1}), L"SUBJECT");
                       p.check(subject && subject->wstr(), "the note is read");
                       auto weird = p.value(id({Bad, Notes, 1}), L"WEIRD:COLUMN");
                       p.check(weird && weird->int64Ptr() && *weird->int64Ptr() == 42, "a column of an odd name");
                       // The subject begins with ../../, which would lead out of the target if it
                       // were used as a file name unchanged. Only files inside the target are
                       // collected, so a note written elsewhere leaves the list empty.
                       std::vector<std::string> got;
                       const DevBridgeStatus status = p.exportTo({id({Bad, Notes, 1})}, got);
                       p.check(status == 0 && !got.empty(), "the note exports: " + std::to_string(status) + ", "
                                                                + std::to_string(got.size()) + " files");
                   },
                   {},
                   std::string("odd\nname \x01\xff")});

    all.push_back(
        {"KeyAtTheLargestValue",
         [](FixtureDevice& bad, const Outside&) {
             // The key is the largest 32-bit integer, so taking the highest key plus one for the
             // next note would overflow. The new key must still be positive.
             bad.writeRawTable(Notes, tableHeader("\tSUBJECT:text") + "2147483647\t\t\t\t\t\tlast\n");
         },
         [](Probe& p) {
             CKvID created;
             p.check(DevBridge_CreateChild(id({Bad, Notes}), L"", &created, {L"SUBJECT"}, {CKvVarValue(L"new")}) == 0,
                     "created");
             p.check(created.toInt() > 0, "a key below 1: " + std::to_string(created.toInt()));
             p.check(DevBridge_Commit(id({Bad, Notes})) == 0, "committed");
             // Reads the category from disk again, so the count of two rests on the committed file
             // and not on what was in memory.
             p.check(DevBridge_LoadCategory(id({Bad, Notes}), CKvID(0)) == 0, "read again");
             auto keys = p.listed(id({Bad, Notes}));
             p.check(keys && keys->size() == 2, "the committed note survives a reload");
         }});

    all.push_back({"SizesAtTheLimits",
                   [](FixtureDevice& bad, const Outside&) {
                       // Sizes that break a plain sum: the first two added with wrap-around give
                       // -2, and the third is negative. The usage must come out as exactly the
                       // largest 64-bit value, so the sum is capped and the negative size takes
                       // nothing off it.
                       std::string table = tableHeader("\tA_SZIE:int64");
                       table += "1\t\t\tfiles/a.mp3\t\t\t9223372036854775807\n";
                       table += "2\t\t\tfiles/b.mp3\t\t\t9223372036854775807\n";
                       table += "3\t\t\tfiles/c.mp3\t\t\t-2\n";
                       bad.writeRawTable(Music, table);
                       bad.set("Device", "AmountDataAvailable", "9223372036854775807").writeFacts();
                   },
                   [](Probe& p) {
                       auto usage = p.value(CKvID(Bad), L"MusicUsage");
                       p.check(usage && usage->int64Ptr() && *usage->int64Ptr() == INT64_MAX,
                               "music usage runs over: "
                                   + std::to_string(usage && usage->int64Ptr() ? *usage->int64Ptr() : 0));
                       // Free space starts at the maximum as well. Giving back the size of the
                       // deleted song with wrap-around would make it -2.
                       DevBridge_DeleteItems({id({Bad, Music, 1})});
                       auto free = p.value(CKvID(Bad), L"AmountDataAvailable");
                       p.check(free && free->int64Ptr() && *free->int64Ptr() >= 0, "free space runs over");
                   }});

    all.push_back({"PictureOfAbsurdSize",
                   [](FixtureDevice& bad, const Outside&) {
                       testsupport::writeFileBytes(bad.categoryFolder(CameraRoll) / "files" / "IMG_1.jpg",
                                                   testsupport::blackPng(12000));
                       // Moves the PNG to a name with the matching extension; the table written
                       // next has this one picture as its only row.
                       fs::rename(bad.categoryFolder(CameraRoll) / "files" / "IMG_1.jpg",
                                  bad.categoryFolder(CameraRoll) / "files" / "keep.png");
                       bad.writeRawTable(CameraRoll, tableHeader() + "1\t\t\tfiles/keep.png\t\t\n");
                   },
                   [](Probe& p) {
                       // Has to be taken before the icon is asked for, as the peak does not fall
                       // again. Decoding 144 million pixels would need 137 MiB even at one byte
                       // each, well past the 64 MiB allowed.
                       const long before = peakKiB();
                       auto icon = p.value(id({Bad, CameraRoll, 1}), L"A_ICON");
                       p.check(icon && icon->bytes().size() == 0, "a thumbnail of 144 megapixels");
                       p.check(peakKiB() - before < 64 * 1024,
                               "the picture was decoded: " + std::to_string((peakKiB() - before) / 1024) + " MiB more");
                   }});

    all.push_back({"DamagedTableRewritten",
                   [](FixtureDevice& bad, const Outside&) {
                       std::string table = tableHeader("\tFIRST_NAME:text\tA_WIDTH:int32");
                       for (int i = 1; i <= 5; ++i)
                           table += std::to_string(i) + "\t\t\t\t\t\tName" + std::to_string(i) + "\t\n";
                       table += "x\tbad key\n6\t\t\t\t\t\tWide\t99999999999\n7\t\t\t\t\t\tDup\t\n7\t\t\t\t\t\tDup2\t\n";
                       bad.writeRawTable(Contacts, table);
                   },
                   [](Probe& p) {
                       // Deleting a row makes the library write the table anew, and lines it could
                       // not read would be lost with that. The second log text expects the old
                       // table to be kept; it ends before the part of the name that varies.
                       p.check(DevBridge_DeleteItems({id({Bad, Contacts, 1})}) == 0, "one contact deleted");
                   },
                   {"bad/Contacts/items.tsv line 7: bad KEY",
                    "the old table with the lines that could not be read is kept as items.tsv.unread-"}});
    return all;
}

class HostileFolders : public ::testing::TestWithParam<HostileCase>
{
};

} // namespace

// Runs one case in four steps: lay out the folder outside and two devices, let shape break the
// second, run the probe in a forked child, then look from the parent at what is left. The parent
// never starts the library itself, so a stall or crash costs one case and not the whole run. The
// final checks use EXPECT, so the folder outside is examined even when the child failed.
TEST_P(HostileFolders, AnswerInTimeAndStayInsideTheDeviceFolder)
{
    const HostileCase& c = GetParam();
    if (c.unprivileged && ::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    // Execute without read permission is enough: the child can pass through the folder to paths it
    // knows but cannot list it.
    if (c.unprivileged) // the other user walks into the test's private tree
        fs::permissions(testsupport::TestEnv::current().root(), fs::perms::others_exec, fs::perm_options::add);
    const fs::path work = testsupport::makeTempDir("hostile");
    Outside outside{work / "outside"};
    testsupport::writeFileBytes(outside.secret(), kSecret);
    testsupport::writeFileBytes(outside.victim() / "keep.jpg", kSecret);
    fs::create_directories(outside.dump());

    DeviceFixture fixture(work / "devices");
    fixture.addDevice("good", Good).addContact("Ann", "Good");
    FixtureDevice& bad = fixture.addDevice(c.folder, Bad);
    // The order fixes the keys the cases use: photo IMG_1.jpg is 1, keep.jpg is 2 and the contact
    // is 3.
    bad.addMedia(CameraRoll, "IMG_1.jpg", std::string(3000, 'p'));
    bad.addMedia(CameraRoll, "keep.jpg", std::string(10, 'k'));
    bad.addRecord(Contacts, {{"FIRST_NAME", "text", "Pic"}, {"IMAGE", "file", "pic.jpg"}});
    bad.addContainer(Playlists, "Mix");
    fixture.write();
    // The record above only names pic.jpg, so the file is written separately, after the fixture
    // has written the device. shape follows last, because it replaces or damages what is already
    // on disk.
    testsupport::writeFileBytes(bad.categoryFolder(Contacts) / "pic.jpg", "picture");
    c.shape(bad, outside);

    // The child works on a copy of the parent's memory, so only its exit code and what it says
    // come back. The codes are 0 for no failed check, 1 for a report, 4 when the user could not be
    // switched and 5 when the processor limit could not be set.
    ForkedChild child([&] {
        // The order matters: once setuid has given up root, groups can no longer be changed. It
        // all happens before the library starts, so its threads and files belong to the other user
        // from the beginning.
        if (c.unprivileged && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            return 4;
        // Past the limit the system ends the child with SIGXCPU.
        const rlim_t seconds = static_cast<rlim_t>(c.processorLimit.count());
        // The hard limit lies one second above the soft one, 9 after 8, because reaching the hard
        // limit brings SIGKILL. With the gap, SIGXCPU comes first and the parent can name the
        // cause.
        const rlimit processor{seconds, seconds + 1};
        if (seconds > 0 && ::setrlimit(RLIMIT_CPU, &processor) != 0)
            return 5;
        devbridgetests::RecordingSink sink;
        devbridgetests::openLibrary(sink, fixture);
        Probe probe(outside);
        c.probe(probe);
        // Shutting down is part of the case: a library thread still stuck on a FIFO would show
        // here, within the same hard limit.
        DevBridge_Uninit();
        ForkedChild::say(probe.report);
        return probe.report.empty() ? 0 : 1;
    });
    const int code = child.wait(kHardLimit);
    // An exit code of -1 stands for a child that ran out of time, 128 plus the signal number for
    // one ended by a signal. In other cases the message is the probe's report.
    EXPECT_EQ(code, 0) << (code == -1              ? "no answer within the hard limit"
                           : code == 128 + SIGXCPU ? "more processor time than the case allows"
                                                   : child.output());

    EXPECT_EQ(testsupport::readFileBytes(outside.secret()), kSecret);
    // Counting the names finds files added or removed; the comparison of keep.jpg below finds one
    // that was overwritten. Links to folders are not followed by the iterator.
    std::vector<fs::path> victim;
    for (const auto& e : fs::recursive_directory_iterator(outside.victim()))
        victim.push_back(e.path().filename());
    EXPECT_EQ(victim.size(), c.name == "CategoryFolderLinkedOut" ? 2u : 1u) << "the folder outside was changed";
    EXPECT_EQ(testsupport::readFileBytes(outside.victim() / "keep.jpg"), kSecret);
    // Read after the child has ended, so messages from the library's shutdown are included. The
    // texts need only occur somewhere in the log.
    const std::string log = testsupport::mainLogText();
    for (const std::string& text : c.logged)
        EXPECT_NE(log.find(text), std::string::npos) << "not logged: " << text;
}

INSTANTIATE_TEST_SUITE_P(DevBridge, HostileFolders, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });
