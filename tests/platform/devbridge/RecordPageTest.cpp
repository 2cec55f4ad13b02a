// Contacts, notes and bookmarks exported as the program's pages and imported
// again, through the same readers and writers the program uses.

#include "BridgeTestSupport.h"
#include "IOSInfoParser/KvContactsParser.h"
#include "IOSInfoParser/KvNotesParser.h"
#include "Status.h"
#include "support/ChildProcess.h"
#include "support/ExportPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

using namespace devbridgetests;
namespace fs = std::filesystem;

namespace {

// Sums up a picture as its length and the number of 0xA5 bytes in it. The test picture of 5000
// such bytes reads "5000 bytes 5000"; a cut or altered one gives other numbers. A failed call
// gives "?", which no real picture does.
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
    if (type == 29) {
        for (int32_t c : children(id({device, 29}))) {
            const CKvID contact = id({device, 29, c});
            std::wstring line;
            // The separator after each field makes a text that slipped into the neighbouring field
            // show up as a difference.
            for (const wchar_t* key : {L"FIRST_NAME", L"LAST_NAME", L"MIDDLE_NAME", L"COMPANY_NAME", L"NOTES"})
                line += text(contact, key) + L"|";
            line += picture(contact);
            // Phone numbers and addresses are children of the contact, asked for by kind. Each
            // gets a line of its own below the contact, with its type and label, so a lost or
            // swapped label is noticed.
            for (const wchar_t* kind : {L"PHONE_NUMBER", L"EMAIL_ADDRESS"})
                for (int32_t r : children(contact, kind)) {
                    const CKvID row = id({device, 29, c, r});
                    line += std::wstring(L"\n  ") + kind + L" " + text(row, L"TYPE") + L"/" + text(row, L"LABEL")
                        + L"=" + text(row, L"VALUE");
                }
            lines.push_back(line);
        }
    } else if (type == 26) {
        for (int32_t n : children(id({device, 26}))) {
            const CKvID note = id({device, 26, n});
            // Both dates are part of the line, so a note whose text survived but whose times
            // changed does not count as equal.
            lines.push_back(text(note, L"SUBJECT") + L"|" + text(note, L"CONTENT") + L"|"
                            + std::to_wstring(number(note, L"DATE_CREATED")) + L"|"
                            + std::to_wstring(number(note, L"DATE_MODIFIED")));
        }
    } else {
        // A std::function, because the lambda has to call itself for each subfolder.
        std::function<void(const CKvID&, const std::wstring&)> walk = [&](const CKvID& parent,
                                                                          const std::wstring& path) {
            for (int32_t key : children(parent)) {
                CKvID entry = parent;
                entry.append(CKvID(key));
                // Entries of type 5120 are folders: they get a line ending in a slash and are then
                // walked with the longer path. A bookmark "Title" in the folder "News" gives
                // "News/:Title" and its address, so a bookmark in the wrong folder differs.
                if (number(entry, L"A_DATATYPE") == 5120) {
                    lines.push_back(path + text(entry, L"A_NAME") + L"/");
                    walk(entry, path + text(entry, L"A_NAME") + L"/");
                } else {
                    lines.push_back(path + L":" + text(entry, L"A_NAME") + L" " + text(entry, L"URL"));
                }
            }
        };
        walk(id({device, 20}), L"");
        std::sort(lines.begin(), lines.end());
    }
    return lines;
}

// Finds the id by the name the library reports, so the tests need not assume in which order
// devices were numbered. Gives -1 if no event belongs to such a device.
int deviceNamed(const RecordingSink& sink, const std::wstring& name)
{
    for (const Event& e : sink.events())
        if (text(CKvID(e.device), L"DeviceName") == name)
            return e.device;
    return -1;
}

class DevBridgeRecordPages : public ::testing::Test
{
protected:
    // Runs after a failed ASSERT too, and before the sink and the fixture are destroyed, so the
    // library is shut down while both still exist.
    void TearDown() override { DevBridge_Uninit(); }

    // Starts the library over the fixture's devices.
    void start()
    {
        // The devices must be on disk before the library starts and looks for them.
        fixture.write();
        startLibrary(sink, fixture);
    }

    testsupport::DeviceFixture fixture;
    RecordingSink sink;
};

} // namespace

TEST_F(DevBridgeRecordPages, AnExportOfTheDemoDeviceImportsRecordForRecordIntoAnotherDevice)
{
    // Without photos, songs and videos, since only contacts, notes and bookmarks are compared
    // here.
    ASSERT_EQ(testsupport::runProgram(testsupport::suiteProgram("make-demo-device"),
                                      {(fixture.root() / "Demo").string(), "--photos", "0", "--songs", "0",
                                       "--videos", "0"}),
              0);
    fixture.addDevice("pad", 0, "Empty iPad");
    start();
    const int demo = deviceNamed(sink, L"Demo iPhone");
    const int pad = deviceNamed(sink, L"Empty iPad");
    ASSERT_GT(demo, 0);
    ASSERT_GT(pad, 0);

    // A contact with a picture, kept on the device as a file.
    const int32_t first = children(id({demo, 29})).front();
    ASSERT_EQ(DevBridge_SetAttributes(id({demo, 29, first}), {L"IMAGE"},
                                      {CKvVarValue(CKvID(std::string(5000, '\xA5').data(), 5000))}),
              0u);
    // Committed before the export, so the picture is part of the device that gets exported.
    ASSERT_EQ(DevBridge_Commit(id({demo, 29, first})), 0u);

    const fs::path pc = testsupport::makeTempDir("pc");
    ASSERT_EQ(DevBridge_ExportItems({id({demo, 29}), id({demo, 26}), id({demo, 20})}, pc.wstring().c_str(),
                                    CKvID(41)),
              0u);
    // The target folder was made for this export alone, so its first entry is the folder the
    // export created.
    const fs::path exported = fs::directory_iterator(pc)->path();
    const std::list<std::wstring> pages = {(exported / "Contacts" / "contact.html").wstring(),
                                           (exported / "Notes" / "notes.html").wstring(),
                                           (exported / "Safari Bookmarks" / "safari_bookmark.html").wstring()};
    // Only the device is given as the target, with no category, so the place of each page has to
    // come from its content.
    ASSERT_EQ(DevBridge_ImportFiles(pages, CKvID(pad), CKvID(42)), 0u) << "pages are sorted by what they hold";
    OperationResult result;
    ASSERT_EQ(DevBridge_GetResult(&result, CKvID(42)), 0u);
    // Each page turned up under its own type, one each for 20, 26 and 29.
    EXPECT_EQ(result.countPerType, (std::map<int, int>{{20, 1}, {26, 1}, {29, 1}}));

    for (int type : {29, 26, 20}) {
        const std::vector<std::wstring> before = records(demo, type);
        // Two empty lists would be equal as well, so the demo device must have records for the
        // comparison to mean something.
        EXPECT_FALSE(before.empty()) << type;
        EXPECT_EQ(records(pad, type), before) << type;
    }
    EXPECT_EQ(picture(id({pad, 29, children(id({pad, 29})).front()})), L"5000 bytes 5000");

    // The pad's tables hold the records after the library restarts.
    DevBridge_Uninit();
    RecordingSink again;
    // Reads both devices from disk again, with a new sink. The ids are looked up by name once
    // more, as they belong to one run of the library.
    startLibrary(again, fixture);
    const int padAgain = deviceNamed(again, L"Empty iPad");
    // Compares numbers of records only; the full text was compared before the restart.
    for (int type : {29, 26})
        EXPECT_EQ(records(padAgain, type).size(), records(deviceNamed(again, L"Demo iPhone"), type).size()) << type;
    EXPECT_EQ(picture(id({padAgain, 29, children(id({padAgain, 29})).front()})), L"5000 bytes 5000");
}

TEST_F(DevBridgeRecordPages, EveryFieldOfAContactsPageIsKeptOnTheDevice)
{
    fixture.addDevice("phone", 1);
    start();

    const fs::path written = testsupport::makeTempDir("written");
    const ContactMaps maps = exportpages::goldenContacts();
    // The first page comes straight from the writer, without a device. It is then imported,
    // exported again and compared with the second page.
    ASSERT_EQ(CKvContactsParser().ExportContacts(exportpages::wide(written), L"", maps, nullptr), 0u);
    ASSERT_EQ(DevBridge_ImportFiles({(written / "contact.html").wstring()}, id({1, 29}), CKvID(7)), 0u);
    const fs::path pc = testsupport::makeTempDir("pc");
    ASSERT_EQ(DevBridge_ExportItems({id({1, 29})}, pc.wstring().c_str(), CKvID(8)), 0u);
    const fs::path again = fs::directory_iterator(pc)->path() / "Contacts" / "contact.html";

    ContactMaps first;
    ContactMaps second;
    // Both pages go through the same reader, so whatever the page format itself changes affects
    // both sides alike. A difference is then something the device did not keep.
    ASSERT_EQ(CKvContactsParser().ParserContacts(exportpages::wide(written / "contact.html"), first, nullptr), 0u);
    ASSERT_EQ(CKvContactsParser().ParserContacts(exportpages::wide(again), second, nullptr), 0u);
    EXPECT_EQ(exportpages::describeContacts(second), exportpages::describeContacts(first));
    // The photo is also held against the data the first page was written from, so a loss shared by
    // both pages would show.
    EXPECT_EQ(second.contacts.begin()->second.photo, maps.contacts.begin()->second.photo);
}

TEST_F(DevBridgeRecordPages, APageGoesOnlyIntoItsOwnCategory)
{
    fixture.addDevice("phone", 1);
    start();
    const fs::path written = testsupport::makeTempDir("written");
    ASSERT_EQ(CKvNotesParser().ExportNotes(exportpages::wide(written), L"", exportpages::goldenNotes(), nullptr), 0u);
    // Has a fitting title but none of an export's content, so the title alone must not be enough.
    testsupport::writeFileBytes(written / "other.html", "<title>Notes</title><p>not an export</p>");
    const std::wstring page = (written / "notes.html").wstring();

    // The code sits in the low 16 bits of the result, hence the mask. The page itself is fine; it
    // is refused because the target is the contacts category.
    EXPECT_EQ(devbridge::Code(DevBridge_ImportFiles({page}, id({1, 29}), CKvID(1)) & 0xFFFF),
              devbridge::CodeUnsupported);
    EXPECT_EQ(devbridge::Code(DevBridge_ImportFiles({(written / "other.html").wstring()}, CKvID(1), CKvID(2)) & 0xFFFF),
              devbridge::CodeUnsupported);
    // Neither refused import may leave a note behind.
    EXPECT_TRUE(children(id({1, 26})).empty());
    // The same page goes in once the target is its own category, which shows that the refusal
    // above was about the target.
    ASSERT_EQ(DevBridge_ImportFiles({page}, id({1, 26}), CKvID(3)), 0u);
    EXPECT_EQ(children(id({1, 26})).size(), 3u);
}
