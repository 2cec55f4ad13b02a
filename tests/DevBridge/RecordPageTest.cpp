// Contacts, notes and bookmarks exported as the program's pages and imported
// again, through the same readers and writers the program uses.

#include "BridgeTestSupport.h"
#include "IOSInfoParser/KvContactsParser.h"
#include "IOSInfoParser/KvNotesParser.h"
#include "Status.h"
#include "support/ChildProcess.h"
#include "support/ExportPages.h"
#include "support/FakeTools.h"
#include "support/TimeBudget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace devbridgetests;
namespace fs = std::filesystem;

namespace {

// Sums up a contact's IMAGE as its size and the number of bytes equal to 0xA5, so a picture of
// 5000 such bytes reads "5000 bytes 5000" and an empty value "0 bytes 0". A failed read, or one
// that gives no value, reads "?", which keeps it apart from a contact without a picture.
std::wstring picture(const CKvID& contact)
{
    std::list<CKvVarValue> values;
    if (DevBridge_GetAttributes(contact, {L"IMAGE"}, &values) != 0 || values.empty())
        return L"?";
    const CKvID bytes = values.front().bytes();
    return std::to_wstring(bytes.size()) + L" bytes "
           + std::to_wstring(std::count(bytes.data(), bytes.data() + bytes.size(), 0xA5));
}

// Every record of a records category as text, children included. Contacts
// and notes in the device's order, bookmarks as sorted paths (a page lists
// a folder's subfolders before its bookmarks).
std::vector<std::wstring> records(int device, int type)
{
    std::vector<std::wstring> lines;
    // The type picks the form of a line: 29 gives contacts, 26 gives notes, and every other value
    // is walked as bookmarks below category 20, whatever type was passed.
    if (type == 29) {
        for (int32_t c : children(id({device, 29}))) {
            const CKvID contact = id({device, 29, c});
            std::wstring line;
            for (const wchar_t* key : {L"FIRST_NAME", L"LAST_NAME", L"MIDDLE_NAME", L"COMPANY_NAME", L"NOTES"})
                line += text(contact, key) + L"|";
            line += picture(contact);
            // The rows are asked for one kind at a time, so a contact's phone numbers come before
            // its e-mail addresses in the text even if the device keeps them mixed. Two devices
            // that differ only in that mixing compare equal; the order within a kind still counts.
            for (const wchar_t* kind : {L"PHONE_NUMBER", L"EMAIL_ADDRESS"})
                for (int32_t r : children(contact, kind)) {
                    const CKvID row = id({device, 29, c, r});
                    line += std::wstring(L"\n  ") + kind + L" " + text(row, L"TYPE") + L"/" + text(row, L"LABEL") + L"="
                            + text(row, L"VALUE");
                }
            lines.push_back(line);
        }
    } else if (type == 26) {
        for (int32_t n : children(id({device, 26}))) {
            const CKvID note = id({device, 26, n});
            lines.push_back(text(note, L"SUBJECT") + L"|" + text(note, L"CONTENT") + L"|"
                            + std::to_wstring(number(note, L"DATE_CREATED")) + L"|"
                            + std::to_wstring(number(note, L"DATE_MODIFIED")));
        }
    } else {
        // A std::function and not an auto lambda, because the walk calls itself for each folder
        // and a lambda cannot name its own auto variable in its initializer. It appends to lines
        // by reference, so the nested calls all fill the one list.
        std::function<void(const CKvID&, const std::wstring&)> walk = [&](const CKvID& parent,
                                                                          const std::wstring& path) {
            for (int32_t key : children(parent)) {
                CKvID entry = parent;
                entry.append(CKvID(key));
                if (number(entry, L"A_DATATYPE") == 5120) {
                    lines.push_back(path + text(entry, L"A_NAME") + L"/");
                    walk(entry, path + text(entry, L"A_NAME") + L"/");
                } else {
                    lines.push_back(path + L":" + text(entry, L"A_NAME") + L" " + text(entry, L"URL"));
                }
            }
        };
        walk(id({device, 20}), L"");
        // Sorting drops the order among siblings, so a comparison of bookmarks checks names,
        // addresses and nesting but not sequence. Duplicates stay as separate lines and still
        // count.
        std::sort(lines.begin(), lines.end());
    }
    return lines;
}

// Finds a device's number through the events the sink has recorded, asking the library for the
// name of each event's device. It needs the library running and an event of that device already
// received; otherwise it returns -1, which the first test catches by asserting that the numbers
// are above 0.
int deviceNamed(const RecordingSink& sink, const std::wstring& name)
{
    for (const Event& e : sink.events())
        if (text(CKvID(e.device), L"DeviceName") == name)
            return e.device;
    return -1;
}

// Holds the made-up devices and the sink that records the library's events. A test adds its
// devices and their records first and then calls start(). TearDown runs before the members are
// destroyed, so the library is shut down while its sink and the device folders still exist, also
// when an assertion ended the test early.
class DevBridgeRecordPages : public ::testing::Test
{
protected:
    void TearDown() override { DevBridge_Uninit(); }

    // Starts the library over the fixture's devices.
    void start()
    {
        fixture.write();
        startLibrary(sink, fixture);
    }

    testsupport::DeviceFixture fixture;
    RecordingSink sink;
};

} // namespace

TEST_F(DevBridgeRecordPages, AnExportOfTheDemoDeviceImportsRecordForRecordIntoAnotherDevice)
{
    // The demo device is made by a separate program that writes it below the fixture's root, with
    // no photos, songs or videos because only records matter here. It has to finish before
    // start().
    ASSERT_EQ(
        testsupport::runProgram(testsupport::suiteProgram("make-demo-device"),
                                {(fixture.root() / "Demo").string(), "--photos", "0", "--songs", "0", "--videos", "0"}),
        0);
    fixture.addDevice("pad", 0, "Empty iPad");
    start();
    // The numbers of both devices are looked up by name, as the test does not fix them itself.
    const int demo = deviceNamed(sink, L"Demo iPhone");
    const int pad = deviceNamed(sink, L"Empty iPad");
    ASSERT_GT(demo, 0);
    ASSERT_GT(pad, 0);

    // A contact with a picture, kept on the device as a file.
    const int32_t first = children(id({demo, 29})).front();
    // The picture is 5000 bytes of 0xA5, the value picture() counts, so "5000 bytes 5000" on the
    // other device shows that the length and each byte arrived. The change is committed before the
    // export reads the contact.
    ASSERT_EQ(DevBridge_SetAttributes(id({demo, 29, first}), {L"IMAGE"},
                                      {CKvVarValue(CKvID(std::string(5000, '\xA5').data(), 5000))}),
              0u);
    ASSERT_EQ(DevBridge_Commit(id({demo, 29, first})), 0u);

    const fs::path pc = testsupport::makeTempDir("pc");
    ASSERT_EQ(DevBridge_ExportItems({id({demo, 29}), id({demo, 26}), id({demo, 20})}, pc.wstring().c_str(), CKvID(41)),
              0u);
    // The export puts its pages into a folder of its own below the destination. The temporary
    // folder was empty before, so its first entry is that folder and the test need not know its
    // name.
    const fs::path exported = fs::directory_iterator(pc)->path();
    const std::list<std::wstring> pages = {(exported / "Contacts" / "contact.html").wstring(),
                                           (exported / "Notes" / "notes.html").wstring(),
                                           (exported / "Safari Bookmarks" / "safari_bookmark.html").wstring()};
    ASSERT_EQ(DevBridge_ImportFiles(pages, CKvID(pad), CKvID(42)), 0u) << "pages are sorted by what they hold";
    OperationResult exportResult;
    ASSERT_EQ(DevBridge_GetResult(&exportResult, CKvID(41)), 0u);
    OperationResult result;
    ASSERT_EQ(DevBridge_GetResult(&result, CKvID(42)), 0u);
    // The import counts what the export counted: records, not pages.
    EXPECT_EQ(result.countPerType, exportResult.countPerType);
    EXPECT_EQ(result.countPerType.at(29), static_cast<int>(children(id({demo, 29})).size()));
    EXPECT_GT(result.countPerType.at(26), 1);

    // Contacts and notes must match in the device's order, bookmarks as sorted paths. The check
    // that the list is not empty matters, since two empty devices would also compare equal.
    for (int type : {29, 26, 20}) {
        const std::vector<std::wstring> before = records(demo, type);
        EXPECT_FALSE(before.empty()) << type;
        EXPECT_EQ(records(pad, type), before) << type;
    }
    // The picture was given to the demo's first contact, and the contacts were just compared in
    // order, so the pad's first contact is the one to look at.
    EXPECT_EQ(picture(id({pad, 29, children(id({pad, 29})).front()})), L"5000 bytes 5000");

    // The pad's tables hold the records after the library restarts.
    DevBridge_Uninit();
    // The restarted library gets a fresh sink, so the lookups by name below see only events of
    // this run and no device number from the run before.
    RecordingSink again;
    startLibrary(again, fixture);
    const int padAgain = deviceNamed(again, L"Empty iPad");
    for (int type : {29, 26})
        EXPECT_EQ(records(padAgain, type).size(), records(deviceNamed(again, L"Demo iPhone"), type).size()) << type;
    EXPECT_EQ(picture(id({padAgain, 29, children(id({padAgain, 29})).front()})), L"5000 bytes 5000");
}

// Sends a contacts page made by the program's writer through the device and out again, then
// compares the page that went in with the page that came out. Whatever the device does not keep is
// missing from the second one.
TEST_F(DevBridgeRecordPages, EveryFieldOfAContactsPageIsKeptOnTheDevice)
{
    fixture.addDevice("phone", 1);
    start();

    const fs::path written = testsupport::makeTempDir("written");
    const ContactMaps maps = exportpages::goldenContacts();
    ASSERT_EQ(CKvContactsParser().ExportContacts(exportpages::wide(written), L"", maps, nullptr), 0u);
    ASSERT_EQ(DevBridge_ImportFiles({(written / "contact.html").wstring()}, id({1, 29}), CKvID(7)), 0u);
    const fs::path pc = testsupport::makeTempDir("pc");
    ASSERT_EQ(DevBridge_ExportItems({id({1, 29})}, pc.wstring().c_str(), CKvID(8)), 0u);
    const fs::path again = fs::directory_iterator(pc)->path() / "Contacts" / "contact.html";

    ContactMaps first;
    ContactMaps second;
    // Both pages go through the same parser, so anything the page format itself changes is the
    // same on both sides and a difference points to the way over the device.
    ASSERT_EQ(CKvContactsParser().ParserContacts(exportpages::wide(written / "contact.html"), first, nullptr), 0u);
    ASSERT_EQ(CKvContactsParser().ParserContacts(exportpages::wide(again), second, nullptr), 0u);
    EXPECT_EQ(exportpages::describeContacts(second), exportpages::describeContacts(first));
    // The picture is compared with the bytes the writer was given, not with those read back from
    // the first page, so a loss on the first page would show here as well.
    EXPECT_EQ(second.contacts.begin()->second.photo, maps.contacts.begin()->second.photo);
}

// Covers two refusals, a notes page handed to the contacts category and a file that has the title
// of a notes page but is no export. The good page is then imported into the notes category, which
// shows that its refusal came from the destination and not from the page.
TEST_F(DevBridgeRecordPages, APageGoesOnlyIntoItsOwnCategory)
{
    fixture.addDevice("phone", 1);
    start();
    const fs::path written = testsupport::makeTempDir("written");
    ASSERT_EQ(CKvNotesParser().ExportNotes(exportpages::wide(written), L"", exportpages::goldenNotes(), nullptr), 0u);
    testsupport::writeFileBytes(written / "other.html", "<title>Notes</title><p>not an export</p>");
    const std::wstring page = (written / "notes.html").wstring();

    // The status carries its code in the low 16 bits, so the rest is masked off before the
    // comparison.
    EXPECT_EQ(devbridge::Code(DevBridge_ImportFiles({page}, id({1, 29}), CKvID(1)) & 0xFFFF),
              devbridge::CodeUnsupported);
    EXPECT_EQ(devbridge::Code(DevBridge_ImportFiles({(written / "other.html").wstring()}, CKvID(1), CKvID(2)) & 0xFFFF),
              devbridge::CodeUnsupported);
    // Checked before the good import below, as afterwards the three notes of that page would hide
    // anything the refused files had left behind.
    EXPECT_TRUE(children(id({1, 26})).empty());
    ASSERT_EQ(DevBridge_ImportFiles({page}, id({1, 26}), CKvID(3)), 0u);
    EXPECT_EQ(children(id({1, 26})).size(), 3u);
}

namespace {

// Writes notes as the notes page folder/name through the program's writer.
void writeNotesPage(const fs::path& folder, const std::string& name, const NoteMap& notes)
{
    // The writer names its page notes.html itself, so the page is made in a fresh folder and then
    // moved to the wanted name. This lets a test put notes.html and notes-2.html side by side. A
    // failed assertion here leaves only this helper; the calling test goes on.
    const fs::path written = testsupport::makeTempDir("written");
    ASSERT_EQ(CKvNotesParser().ExportNotes(exportpages::wide(written), L"", notes, nullptr), 0u);
    fs::rename(written / "notes.html", folder / name);
}

NoteMap oneNote(const std::wstring& title)
{
    NoteMap notes;
    insertRecord(notes, exportpages::note(title, 1500000000, 1500000000, L"text of " + title));
    return notes;
}

// Collects the titles as a multiset, so a page that was read twice shows as a title held twice,
// while the order in which the pages were read does not matter.
std::multiset<std::wstring> noteTitles(int device)
{
    std::multiset<std::wstring> titles;
    for (int32_t n : children(id({device, 26})))
        titles.insert(text(id({device, 26, n}), L"SUBJECT"));
    return titles;
}

} // namespace

// The largest page the writer makes is taken whole, into a category and
// onto a whole device.
TEST_F(DevBridgeRecordPages, ANotesPageOfTheLargestSizeTheWriterMakesIsImportedWhole)
{
    fixture.addDevice("phone", 1);
    start();
    const fs::path pc = testsupport::makeTempDir("pc");
    NoteMap notes;
    const Notes_NoteRecord big = exportpages::noteFillingPage(MaxExportPageBytes);
    insertRecord(notes, big);
    writeNotesPage(pc, "notes.html", notes);
    // Makes sure that the page hits the limit to the byte. With a smaller page the test would
    // still pass but no longer say anything about the largest size.
    ASSERT_EQ(fs::file_size(pc / "notes.html"), MaxExportPageBytes);
    int32_t op = 70;
    // Each import gets an operation number of its own, 71 and then 72, under which its result is
    // fetched.
    for (const CKvID& destination : {id({1, 26}), CKvID(1)}) {
        ASSERT_EQ(DevBridge_ImportFiles({(pc / "notes.html").wstring()}, destination, CKvID(++op)), 0u);
        OperationResult result;
        ASSERT_EQ(DevBridge_GetResult(&result, CKvID(op)), 0u);
        EXPECT_EQ(result.countPerType, (std::map<int, int>{{26, 1}}));
        EXPECT_TRUE(failedNames(result).empty());
    }
    const std::vector<int32_t> imported = children(id({1, 26}));
    // Both destinations lie on the same device, and importing the same page again adds its note a
    // second time, hence two notes from a page that holds one.
    ASSERT_EQ(imported.size(), 2u);
    for (int32_t n : imported)
        EXPECT_EQ(text(id({1, 26, n}), L"CONTENT").size(), big.content.size());
}

// Pages of a series given without the page before them: each page is read
// once, with the pages after it, whichever of them are given and in any
// order.
TEST_F(DevBridgeRecordPages, EachPageOfASeriesIsReadOnceWhicheverOfItsPagesAreGiven)
{
    struct Case
    {
        std::vector<std::string> given;
        std::multiset<std::wstring> titles;
    };
    // A given page brings the pages after it but not those before it. With notes-2 and notes-3
    // given, page 2 leads on to 3 and 4, and page 3 must not be read again for being named as
    // well, so two, three and four come once each. Page 1 is not fetched, so "one" is absent.
    const Case cases[] = {
        {{"notes-2.html", "notes-3.html"}, {L"two", L"three", L"four"}},
        {{"notes-4.html", "notes-3.html", "notes-2.html"}, {L"two", L"three", L"four"}},
        {{"notes.html", "notes-4.html"}, {L"one", L"two", L"three", L"four"}},
        {{"notes-3.html", "notes.html", "notes-2.html"}, {L"one", L"two", L"three", L"four"}},
        {{"notes-3.html"}, {L"three", L"four"}},
        {{"notes-4.html"}, {L"four"}},
    };
    // Every case gets an empty device of its own, numbered from 1 in the order of the cases, so
    // the notes of one case cannot add to the titles of another.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        fixture.addDevice("device" + std::to_string(i + 1), static_cast<int>(i + 1), "Empty iPhone");
    start();
    const fs::path pc = testsupport::makeTempDir("pc");
    writeNotesPage(pc, "notes.html", oneNote(L"one"));
    writeNotesPage(pc, "notes-2.html", oneNote(L"two"));
    writeNotesPage(pc, "notes-3.html", oneNote(L"three"));
    writeNotesPage(pc, "notes-4.html", oneNote(L"four"));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const int device = static_cast<int>(i + 1);
        std::list<std::wstring> given;
        for (const std::string& name : c.given)
            given.push_back((pc / name).wstring());
        SCOPED_TRACE(testing::PrintToString(c.given));
        ASSERT_EQ(DevBridge_ImportFiles(given, id({device, 26}), CKvID(80 + device)), 0u);
        OperationResult result;
        ASSERT_EQ(DevBridge_GetResult(&result, CKvID(80 + device)), 0u);
        EXPECT_EQ(result.countPerType, (std::map<int, int>{{26, static_cast<int>(c.titles.size())}}));
        EXPECT_EQ(noteTitles(device), c.titles);
    }
}

namespace {

// A contacts page with one contact, Ann, whose picture the page names.
void writeContactPage(const fs::path& folder, const std::string& source)
{
    // The page is put together by hand so that the picture's source stands in it exactly as given,
    // with the backslash that separates folder and file.
    testsupport::writeFileBytes(folder / "contact.html",
                                "<title>Contacts</title><div class=\"main nc\"><div class=\"main-top\">"
                                "<div class=\"main-pic\"><img src=\""
                                    + source
                                    + "\" /></div></div><table><tr><td class=\"first-td\">First Name</td>"
                                      "<td class=\"second-td\">Ann</td></tr></table></div>Korvane Tessarin");
}

} // namespace

// A contacts page beside an Image folder that leads elsewhere: the contact
// comes onto the device, no byte of the file it points at does.
TEST_F(DevBridgeRecordPages, APageTakesNoPictureFromOutsideARealImageFolderBesideIt)
{
    fixture.addDevice("phone", 1);
    start();
    const fs::path elsewhere = testsupport::makeTempDir("elsewhere");
    testsupport::writeFileBytes(elsewhere / "secret.txt", "the user's secret");
    // The file is readable for the user running the test, so a missing picture cannot be put down
    // to the file's permissions.
    fs::permissions(elsewhere / "secret.txt", fs::perms::owner_read | fs::perms::owner_write);
    struct Case
    {
        const char* what;
        fs::path target;
        const char* source;
    };
    const Case cases[] = {
        {"a folder of the user's", elsewhere, "Image\\secret.txt"},
        {"the importing process's own files", "/proc/self", "Image\\environ"},
    };
    int32_t op = 70;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh folder, since both the page and the link beside it have the same
        // names every time.
        const fs::path folder = testsupport::makeTempDir("page");
        fs::create_directory_symlink(c.target, folder / "Image");
        writeContactPage(folder, c.source);
        // The import has to succeed: a picture that is not taken costs the contact its picture,
        // not its place on the device.
        ASSERT_EQ(DevBridge_ImportFiles({(folder / "contact.html").wstring()}, id({1, 29}), CKvID(++op)), 0u);
    }
    const std::vector<int32_t> contacts = children(id({1, 29}));
    ASSERT_EQ(contacts.size(), 2u);
    for (int32_t contact : contacts) {
        EXPECT_EQ(text(id({1, 29, contact}), L"FIRST_NAME"), L"Ann");
        // "0 bytes 0" means that the attribute was read and is empty. A failed read would give "?"
        // and fail the test.
        EXPECT_EQ(picture(id({1, 29, contact})), L"0 bytes 0");
    }
}

// A FIFO named like a page is refused at once, by the category and when the
// library sorts the file itself; the import answers and names it.
TEST_F(DevBridgeRecordPages, AFifoNamedLikeAPageIsRefusedAtOnce)
{
    fixture.addDevice("phone", 1);
    start();
    const fs::path folder = testsupport::makeTempDir("pc");
    const fs::path fifo = folder / "contact.html";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const CKvID& destination : {id({1, 29}), CKvID(1)}) {
        // Opening a FIFO for reading blocks until someone opens it for writing, so the import runs
        // on a thread of its own and the test can give up waiting for it.
        auto import = std::async(std::launch::async,
                                 [&] { return DevBridge_ImportFiles({fifo.wstring()}, destination, CKvID(80)); });
        // If 20 seconds pass, the loop below opens the writing end for a moment, up to 30 times a
        // second apart. With O_NONBLOCK that open fails at once while no reader is there, so the
        // test cannot get stuck itself. Without the loop, import.get() would wait for ever on a
        // blocked reader.
        const bool answered = import.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        // Lets a reader stuck in open() go, as often as it waits.
        for (int i = 0; !answered && i < 30 && import.wait_for(std::chrono::seconds(1)) != std::future_status::ready;
             ++i)
            if (const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK); writer >= 0)
                ::close(writer);
        EXPECT_TRUE(answered) << "the import waited for a writer of the FIFO";
        EXPECT_NE(import.get(), 0u);
        OperationResult result;
        ASSERT_EQ(DevBridge_GetResult(&result, CKvID(80)), 0u);
        EXPECT_EQ(failedNames(result), std::list<std::wstring>{L"contact.html"});
    }
    EXPECT_TRUE(children(id({1, 29})).empty());
}

namespace {

// A contacts page of count contacts in a fresh folder.
fs::path contactsPage(int count)
{
    ContactMaps maps;
    for (int i = 0; i < count; ++i) {
        Contacts_ContactRecord contact;
        contact.setIdTextFromUid();
        contact.firstName = L"Contact" + std::to_wstring(i);
        insertRecord(maps.contacts, contact);
    }
    const fs::path written = testsupport::makeTempDir("written");
    // An EXPECT and not an ASSERT, because googletest's fatal assertions can only be used in
    // functions that return void.
    EXPECT_EQ(CKvContactsParser().ExportContacts(exportpages::wide(written), L"", maps, nullptr), 0u);
    return written / "contact.html";
}

} // namespace

// A cancel before a page's records are kept (the import waits there in a
// pause): nothing of the page stays on the device, and the page is named
// failed.
TEST_F(DevBridgeRecordPages, APageCancelledBeforeItsRecordsAreKeptLeavesNothingOfThem)
{
    fixture.addDevice("phone", 1);
    start();
    const fs::path page = contactsPage(300);
    // The pause is set before the import begins; set afterwards, it could come too late for a page
    // this small.
    devbridgetest::pauseTransfersAfter(1);
    auto import = std::async(std::launch::async, [&] {
        return DevBridge_ImportFiles({page.wstring()}, id({1, 29}), CKvID(90));
    });
    // Waits until operation 90 has reported as many bytes as the page has. Only then is the page
    // fully read and the cancel sure to fall between reading and keeping.
    waitForBytes(90, static_cast<int64_t>(fs::file_size(page)));
    EXPECT_EQ(DevBridge_Cancel(CKvID(90)), 0u);
    // The answer is collected before transfers are resumed, so the cancel alone has to wake the
    // paused import; if it did not, this call would hang. The status of a cancelled operation is
    // 2.
    EXPECT_EQ(import.get(), 2u);
    devbridgetest::resumeTransfers();
    OperationResult result;
    ASSERT_EQ(DevBridge_GetResult(&result, CKvID(90)), 0u);
    EXPECT_TRUE(result.countPerType.empty());
    EXPECT_EQ(failedNames(result), std::list<std::wstring>{L"contact.html"});
    EXPECT_TRUE(children(id({1, 29})).empty());
}

// The device goes while a page is on its way: nothing of it is kept, also
// once the device is back.
TEST_F(DevBridgeRecordPages, APageWhoseDeviceGoesBeforeItsRecordsAreKeptLeavesNothingOfThem)
{
    // The fault makes the device go away after the first byte of a transfer, which is long before
    // the records of 300 contacts could be kept.
    testsupport::FixtureDevice& phone = fixture.addDevice("phone", 1).set("Faults", "UnplugAfterBytes", "1");
    start();
    const fs::path page = contactsPage(300);
    EXPECT_EQ(devbridge::Code(DevBridge_ImportFiles({page.wstring()}, id({1, 29}), CKvID(91)) & 0xFFFF),
              devbridge::CodeDeviceGone);
    OperationResult result;
    ASSERT_EQ(DevBridge_GetResult(&result, CKvID(91)), 0u);
    EXPECT_TRUE(result.countPerType.empty());
    EXPECT_EQ(failedNames(result), std::list<std::wstring>{L"contact.html"});

    // The library is shut down before the device is connected again, and the new run reads what
    // the device really holds. While the device is gone its contacts cannot be listed, so this is
    // the place where leftovers would show.
    DevBridge_Uninit();
    phone.setConnected(true);
    RecordingSink sinkAgain;
    openLibrary(sinkAgain, fixture);
    EXPECT_TRUE(children(id({1, 29})).empty()) << "nothing of the page was kept";
}

// Contacts whose pictures cannot be read on the device, or written beside
// the page, are named failed and left out of the page; the others are
// exported; the answer says so.
TEST_F(DevBridgeRecordPages, ContactsWhosePicturesCannotBeReadOrWrittenFailByName)
{
    testsupport::FixtureDevice& phone = fixture.addDevice("phone", 1);
    // Adds a contact whose IMAGE names a file in the category's folder. With a size of 0 the file
    // is not written but the record still names it, which makes the picture unreadable.
    const auto contactWithPicture = [&](const std::string& first, std::size_t bytes) {
        const std::string file = "files/" + first + ".jpg";
        if (bytes)
            testsupport::writeFileBytes(phone.categoryFolder(29) / file, std::string(bytes, 'p'));
        phone.addRecord(29, {{"FIRST_NAME", "text", first}, {"LAST_NAME", "text", "Lee"}, {"IMAGE", "file", file}});
    };
    contactWithPicture("Gone", 0); // its picture file is missing on the device
    for (int i = 0; i < 4; ++i) {
        contactWithPicture("Large" + std::to_string(i), 200 * 1024);
        contactWithPicture("Small" + std::to_string(i), 2 * 1024);
    }
    start();
    const fs::path pc = testsupport::makeTempDir("pc");

    // No file of the export may grow beyond 100 KiB: the large pictures
    // find the disk full.
    ::signal(SIGXFSZ, SIG_IGN);
    // The old limit is kept so that it can be put back. Ignoring SIGXFSZ above makes a write
    // beyond the limit fail with an error; by default the signal would end the whole test program.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit tight = old;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights. The large pictures have 204800 bytes and exceed the 102400
    // allowed, the small ones with 2048 fit.
    tight.rlim_cur = 100 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    // The limit holds for the whole process, so it surrounds just this call. The status is stored
    // and checked after the limit is back, so a failing check cannot leave it in force for later
    // tests.
    const DevBridgeStatus status = DevBridge_ExportItems({id({1, 29})}, pc.wstring().c_str(), CKvID(95));
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);

    EXPECT_NE(status, 0u);
    OperationResult result;
    ASSERT_EQ(DevBridge_GetResult(&result, CKvID(95)), 0u);
    EXPECT_EQ(result.countPerType, (std::map<int, int>{{29, 4}}));
    std::list<std::wstring> failed = failedNames(result);
    // Sorted because the order in which the contacts fail is not part of what is tested.
    failed.sort();
    EXPECT_EQ(failed,
              (std::list<std::wstring>{L"Gone Lee", L"Large0 Lee", L"Large1 Lee", L"Large2 Lee", L"Large3 Lee"}));

    const fs::path contacts = fs::directory_iterator(pc)->path() / "Contacts";
    ContactMaps read;
    ASSERT_EQ(CKvContactsParser().ParserContacts(exportpages::wide(contacts / "contact.html"), read, nullptr), 0u);
    std::vector<std::wstring> names;
    for (const auto& [uid, contact] : read.contacts) {
        names.push_back(contact.firstName);
        EXPECT_EQ(contact.photo.size(), 2048u) << "every contact on the page shows its own picture";
    }
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Small0", L"Small1", L"Small2", L"Small3"}));
}

// A cancel reaches an export of many contacts within their records: the
// call answers soon, and what it answers is true: the contacts the page
// holds are the ones counted, every other one is named failed.
TEST_F(DevBridgeRecordPages, ACancelledContactsExportAnswersSoonAndTruthfully)
{
    testsupport::FixtureDevice& phone = fixture.addDevice("phone", 1);
    // Enough contacts that the export is normally still running when the cancel arrives. Should it
    // finish first, the checks below hold too, with all of them counted.
    constexpr int count = 30000;
    for (int i = 0; i < count; ++i)
        phone.addContact("First" + std::to_string(i), "Last", {"+49 30 " + std::to_string(i)});
    start();
    const fs::path pc = testsupport::makeTempDir("pc");
    auto exported = std::async(std::launch::async, [&] {
        return DevBridge_ExportItems({id({1, 29})}, pc.wstring().c_str(), CKvID(97));
    });
    // The page is being written: its temporary file is there.
    const auto pageBegun = [&] {
        // The export creates and renames files while this walk runs, so errors go into ec and end
        // the walk instead of throwing. The caller simply asks again until a name starting with
        // ".part-page-" turns up.
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(pc, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->path().filename().string().rfind(".part-page-", 0) == 0)
                return true;
        return false;
    };
    ASSERT_TRUE(testsupport::waitFor(pageBegun, std::chrono::seconds(120)));
    // Taken before the cancel is sent, so the measured time covers the cancel call itself and the
    // wait for the export's answer.
    const auto cancelled = std::chrono::steady_clock::now();
    EXPECT_EQ(DevBridge_Cancel(CKvID(97)), 0u);
    const DevBridgeStatus status = exported.get();
    const auto took = std::chrono::steady_clock::now() - cancelled;
    EXPECT_LT(took, testsupport::timeBudget(std::chrono::seconds(10)))
        << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms after the cancel";

    OperationResult result;
    ASSERT_EQ(DevBridge_GetResult(&result, CKvID(97)), 0u);
    // The type has no entry when no contact was exported, and at() would throw then.
    const int counted = result.countPerType.count(29) ? result.countPerType.at(29) : 0;
    std::printf("cancelled export: %d of %d contacts exported, answered %lld ms after the cancel\n", counted, count,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
    // Every contact must be accounted for once: with 1000 counted, 29000 names have to be listed
    // as failed.
    EXPECT_EQ(counted + static_cast<int>(failedNames(result).size()), count);
    if (counted < count) {
        EXPECT_EQ(status, 2u);
    }
    ContactMaps read;
    const fs::path page = fs::directory_iterator(pc)->path() / "Contacts" / "contact.html";
    // A cancel may come before any page is finished. Then nothing is read, and the count must be 0
    // too. Otherwise the contacts of all pages of the series are gathered in one map; their
    // pictures are skipped, since only the number matters.
    if (fs::exists(page))
        for (const std::string& each : exportPageSeries(page.string()))
            CKvContactsParser().ParserContacts(exportpages::wide(each), read, nullptr, ContactPhotos::Skip);
    EXPECT_EQ(static_cast<int>(read.contacts.size()), counted) << "the pages hold what was counted";
}

// Notes holding control characters come back from their page as the device
// held them; the C1 controls, which no page form keeps, are left out.
TEST_F(DevBridgeRecordPages, ControlCharactersOfNotesComeBackFromTheirPage)
{
    struct Case
    {
        std::string device;
        std::wstring back;
    };
    // The narrow text is UTF-8 as the device holds it, the wide one what must come back. In the
    // last case C2 85 and C2 9B encode U+0085 and U+009B, which vanish while the space between the
    // words stays. The space after \x7F is needed: a hex escape runs on over hex digits and would
    // swallow the "bac" of "backspace".
    const Case cases[] = {
        {"bell\a escape\x1B[1m vertical\v", L"bell\a escape\x1B[1m vertical\v"},
        {"form\f delete\x7F backspace\b unit\x1F", L"form\f delete\x7F backspace\b unit\x1F"},
        {"return\r\nline\ttab", L"return\r\nline\ttab"},
        {"next line\xC2\x85 csi\xC2\x9B", L"next line csi"},
    };
    testsupport::FixtureDevice& phone = fixture.addDevice("phone", 1);
    fixture.addDevice("pad", 2, "Empty iPad");
    for (const Case& c : cases)
        phone.addRecord(26, {{"SUBJECT", "text", "Title " + c.device}, {"CONTENT", "text", c.device}});
    start();
    const fs::path pc = testsupport::makeTempDir("pc");
    ASSERT_EQ(DevBridge_ExportItems({id({1, 26})}, pc.wstring().c_str(), CKvID(61)), 0u);
    const fs::path page = fs::directory_iterator(pc)->path() / "Notes" / "notes.html";
    ASSERT_EQ(DevBridge_ImportFiles({page.wstring()}, CKvID(2), CKvID(62)), 0u);
    const std::vector<int32_t> notes = children(id({2, 26}));
    ASSERT_EQ(notes.size(), std::size(cases));
    // Notes are matched with the cases by position, so this also relies on the page and the import
    // keeping the device's order. Title and text hold the same characters, as both must survive.
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(text(id({2, 26, notes[i]}), L"CONTENT"), cases[i].back) << i;
        EXPECT_EQ(text(id({2, 26, notes[i]}), L"SUBJECT"), L"Title " + cases[i].back) << i;
    }
}

// A bookmark folder nested deeper than a page may hold is left out with
// what it holds and named failed; the bookmarks beside it, in shallower
// folders and at the top, are exported and import back.
TEST_F(DevBridgeRecordPages, AFolderNestedTooDeeplyFailsAloneByName)
{
    testsupport::FixtureDevice& phone = fixture.addDevice("phone", 1);
    fixture.addDevice("pad", 2, "Empty iPad");
    const auto bookmark = [&](const std::string& name, int32_t folder) {
        phone.addRecord(20, {{"A_NAME", "text", name}, {"URL", "text", "https://example.org/" + name}}, folder);
    };
    bookmark("Top", 0);
    const int32_t news = phone.addContainer(20, "News");
    bookmark("Daily", news);
    // As deep as the device keeps a chain of folders (64).
    int32_t deepest = phone.addContainer(20, "Deep");
    // Adds Level 1 to Level 63 below Deep, 64 folders in a chain, with the bookmark Bottom in the
    // last one.
    for (int level = 1; level < 64; ++level)
        deepest = phone.addContainer(20, "Level " + std::to_string(level), deepest);
    bookmark("Bottom", deepest);
    start();

    const fs::path pc = testsupport::makeTempDir("pc");
    const DevBridgeStatus status = DevBridge_ExportItems({id({1, 20})}, pc.wstring().c_str(), CKvID(71));
    EXPECT_NE(status, 0u);
    OperationResult result;
    ASSERT_EQ(DevBridge_GetResult(&result, CKvID(71)), 0u);
    // Only entries at the top are counted, so Daily, which lies inside News, is exported but adds
    // nothing to the 2.
    EXPECT_EQ(result.countPerType, (std::map<int, int>{{20, 2}})) << "Top and News";
    // The failure carries the name of the folder at the top, Deep, and not that of the level at
    // which the nesting became too much.
    EXPECT_EQ(result.failedPerType, (std::map<int, std::list<std::wstring>>{{20, {L"Deep"}}}));

    const fs::path page = fs::directory_iterator(pc)->path() / "Safari Bookmarks" / "safari_bookmark.html";
    ASSERT_EQ(DevBridge_ImportFiles({page.wstring()}, CKvID(2), CKvID(72)), 0u);
    std::vector<std::wstring> names;
    // Walks the pad with a list of ids still to visit instead of recursion. Bookmarks are queued
    // like folders and simply have no children. The order of the names is arbitrary, which is
    // enough for the searches below.
    std::vector<CKvID> pending{id({2, 20})};
    while (!pending.empty()) {
        const CKvID parent = pending.back();
        pending.pop_back();
        for (int32_t key : children(parent)) {
            names.push_back(text(parent + CKvID(key), L"A_NAME"));
            pending.push_back(parent + CKvID(key));
        }
    }
    for (const wchar_t* kept : {L"Top", L"News", L"Daily"})
        EXPECT_NE(std::find(names.begin(), names.end(), kept), names.end()) << kept;
    for (const wchar_t* tooDeep : {L"Level 63", L"Bottom"})
        EXPECT_EQ(std::find(names.begin(), names.end(), tooDeep), names.end()) << "not on the page: " << tooDeep;
}
