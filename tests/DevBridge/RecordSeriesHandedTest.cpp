// Pages of a record series handed to an import, whatever became of the
// pages beside them: every page handed is read whole or named with its
// reason, every page the series misses is named, and the device holds the
// records of the pages read, no more.

#include "BridgeTestSupport.h"
#include "IOSInfoParser/IOSInfoParser.h"
#include "IOSInfoParser/KvContactsParser.h"
#include "IOSInfoParser/KvNotesParser.h"
#include "Status.h"
#include "support/ExportPages.h"
#include "support/FakeTools.h"
#include "support/TimeBudget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace devbridgetests;
namespace fs = std::filesystem;

namespace {

constexpr int Notes = 26, Contacts = 29;

// The notes of the page numbered n of a series: "Pn.1", "Pn.2", ... (n + 1
// of them), so that the device tells which pages arrived.
std::vector<std::wstring> notesOfPage(int n)
{
    std::vector<std::wstring> titles;
    for (int i = 1; i <= n + 1; ++i)
        titles.push_back(L"P" + std::to_wstring(n) + L"." + std::to_wstring(i));
    return titles;
}

// The text of a notes page as the program writes it, holding the notes of page n.
std::string notesPageText(int n)
{
    NoteMap notes;
    for (const std::wstring& title : notesOfPage(n))
        insertRecord(notes, exportpages::note(title, 1500000000, 1500000000, L"text of " + title));
    const fs::path folder = testsupport::makeTempDir("written");
    EXPECT_EQ(CKvNotesParser().ExportNotes(exportpages::wide(folder), L"", notes, nullptr), 0u);
    return testsupport::readFileBytes(folder / "notes.html");
}

// The text of a contacts page as the program writes it.
std::string contactsPageText()
{
    const fs::path folder = testsupport::makeTempDir("written");
    EXPECT_EQ(
        CKvContactsParser().ExportContacts(exportpages::wide(folder), L"", exportpages::goldenContacts(), nullptr), 0u);
    return testsupport::readFileBytes(folder / "contact.html");
}

// The page's text with something after its heading that makes it up.
std::string filledAfterHeading(std::string text, const std::string& filling)
{
    text.insert(text.find("<body>") + 6, filling);
    return text;
}

// A page beyond the readers' element bound by one: 2^20 + 1 line breaks
// before its records.
std::string beyondElementBound(const std::string& text)
{
    return filledAfterHeading(text, exportpages::repeated("<br>", std::size_t{1} << 20) + "<br>");
}

// A page of more bytes than the readers take: a comment makes it up.
std::string beyondByteBound(const std::string& text)
{
    return filledAfterHeading(text, "<!--" + std::string(MaxExportPageBytes, ' ') + "-->");
}

// The folder of a series and the names in it.
struct Series
{
    fs::path folder;
    fs::path page(const std::string& name) const { return folder / name; }
};

// A notes series of three pages, notes.html, notes-2.html and notes-3.html,
// with the extension given.
Series threePageSeries(const std::string& extension = ".html")
{
    Series series{testsupport::makeTempDir("series")};
    testsupport::writeFileBytes(series.page("notes" + extension), notesPageText(1));
    testsupport::writeFileBytes(series.page("notes-2" + extension), notesPageText(2));
    testsupport::writeFileBytes(series.page("notes-3" + extension), notesPageText(3));
    return series;
}

using Named = std::map<int, std::list<std::wstring>>;
using Reasons = std::map<int, std::map<std::wstring, FailReason>>;

struct HandedCase
{
    const char* name;
    // Shapes the series folder before the import.
    std::function<void(const Series&)> shape;
    std::vector<std::string> handed;
    bool intoCategory; // into Notes, else onto the whole device
    std::vector<int> pagesRead; // whose notes the device holds afterwards, in this order
    Named named;
    Reasons reasons;
};

void PrintTo(const HandedCase& c, std::ostream* out)
{
    *out << c.name;
}

void removePage2(const Series& s)
{
    fs::remove(s.page("notes-2.html"));
}

const HandedCase HandedCases[] = {
    {"MissingMiddlePage",
     removePage2,
     {"notes.html", "notes-3.html"},
     false,
     {1, 3},
     {{Notes, {L"notes-2.html"}}},
     {{Notes, {{L"notes-2.html", FailReason::PageMissing}}}}},
    {"MissingMiddlePageFirstHandedAlone",
     removePage2,
     {"notes.html"},
     true,
     {1, 3},
     {{Notes, {L"notes-2.html"}}},
     {{Notes, {{L"notes-2.html", FailReason::PageMissing}}}}},
    {"MissingRunOfPages",
     [](const Series& s) {
         removePage2(s);
         fs::remove(s.page("notes-3.html"));
         testsupport::writeFileBytes(s.page("notes-7.html"), notesPageText(7));
     },
     {"notes.html", "notes-7.html"},
     false,
     {1, 7},
     {{Notes, {L"notes-2.html \u2026 notes-6.html"}}},
     {{Notes, {{L"notes-2.html \u2026 notes-6.html", FailReason::PageMissing}}}}},
    {"FifoMiddlePage",
     [](const Series& s) {
         removePage2(s);
         ASSERT_EQ(::mkfifo(s.page("notes-2.html").c_str(), 0600), 0);
     },
     {"notes.html", "notes-3.html"},
     false,
     {1, 3},
     {{Notes, {L"notes-2.html"}}},
     {{Notes, {{L"notes-2.html", FailReason::Unreadable}}}}},
    {"LinkOutsideMiddlePage",
     [](const Series& s) {
         const fs::path elsewhere = testsupport::makeTempDir("elsewhere") / "notes-2.html";
         fs::rename(s.page("notes-2.html"), elsewhere);
         fs::create_symlink(elsewhere, s.page("notes-2.html"));
     },
     {"notes.html", "notes-3.html"},
     false,
     {1, 3},
     {{Notes, {L"notes-2.html"}}},
     {{Notes, {{L"notes-2.html", FailReason::Unreadable}}}}},
    {"PageOfAnotherCategory",
     [](const Series& s) { testsupport::writeFileBytes(s.page("notes-2.html"), contactsPageText()); },
     {"notes.html", "notes-2.html", "notes-3.html"},
     false,
     {1, 3},
     {{Contacts, {L"notes-2.html"}}},
     {{Contacts, {{L"notes-2.html", FailReason::OtherCategory}}}}},
    {"OversizedPageOfAnotherCategory",
     [](const Series& s) { testsupport::writeFileBytes(s.page("notes-2.html"), beyondByteBound(contactsPageText())); },
     {"notes.html", "notes-2.html", "notes-3.html"},
     false,
     {1, 3},
     {{Contacts, {L"notes-2.html"}}},
     {{Contacts, {{L"notes-2.html", FailReason::TooLarge}}}}},
    {"OverBoundPageOfAnotherCategory",
     [](const Series& s) {
         testsupport::writeFileBytes(s.page("notes-2.html"), beyondElementBound(contactsPageText()));
     },
     {"notes.html", "notes-2.html", "notes-3.html"},
     true,
     {1, 3},
     {{Contacts, {L"notes-2.html"}}},
     {{Contacts, {{L"notes-2.html", FailReason::OtherCategory}}}}},
    {"OverBoundMiddlePage",
     [](const Series& s) { testsupport::writeFileBytes(s.page("notes-2.html"), beyondElementBound(notesPageText(2))); },
     {"notes-3.html", "notes-2.html", "notes.html"},
     true,
     {1, 3},
     {{Notes, {L"notes-2.html"}}},
     {{Notes, {{L"notes-2.html", FailReason::TooLarge}}}}},
    {"HtmPagesOntoTheDevice",
     [](const Series& s) {
         for (const char* page : {"notes", "notes-2", "notes-3"})
             fs::rename(s.page(std::string(page) + ".html"), s.page(std::string(page) + ".htm"));
     },
     {"notes.htm"},
     false,
     {1, 2, 3},
     {},
     {}},
    {"WholeSeriesHandedInAnyOrder",
     [](const Series&) {},
     {"notes-2.html", "notes-3.html", "notes.html"},
     false,
     {1, 2, 3},
     {},
     {}},
};

// The note titles on the device, in its order.
std::vector<std::wstring> notesOnDevice()
{
    std::vector<std::wstring> titles;
    for (int32_t key : children(id({1, Notes})))
        titles.push_back(text(id({1, Notes, key}), L"SUBJECT"));
    return titles;
}

class DevBridgeRecordSeriesHanded : public ::testing::TestWithParam<HandedCase>
{
protected:
    void TearDown() override { DevBridge_Uninit(); }

    testsupport::DeviceFixture fixture;
    RecordingSink sink;
};

} // namespace

// Pages handed = pages read whole + pages named; the device holds the notes
// of the pages read, each once, in page order; the import says it failed
// when it named a page.
TEST_P(DevBridgeRecordSeriesHanded, EveryPageIsReadWholeOrNamedWithItsReason)
{
    const HandedCase& c = GetParam();
    fixture.addDevice("phone", 1);
    startLibrary(sink, fixture);
    const Series series = threePageSeries();
    c.shape(series);
    std::list<std::wstring> handed;
    for (const std::string& page : c.handed)
        handed.push_back(series.page(page).wstring());

    const DevBridgeStatus status = DevBridge_ImportFiles(handed, c.intoCategory ? id({1, Notes}) : CKvID(1), CKvID(7));

    OperationResult result;
    ASSERT_EQ(DevBridge_GetResult(&result, CKvID(7)), 0u);
    std::vector<std::wstring> expected;
    for (int page : c.pagesRead)
        for (const std::wstring& title : notesOfPage(page))
            expected.push_back(title);
    EXPECT_EQ(notesOnDevice(), expected);
    EXPECT_EQ(result.countPerType, (std::map<int, int>{{Notes, static_cast<int>(expected.size())}}))
        << "the notes of the pages read are counted, no more";
    EXPECT_EQ(result.failedPerType, c.named);
    EXPECT_EQ(result.failedReasons, c.reasons);
    EXPECT_EQ(status == 0, c.named.empty()) << std::hex << status;
    // Every page handed is read or named.
    for (const std::string& page : c.handed) {
        int number = 1;
        firstPageOfSeries(page, &number);
        const bool read = std::find(c.pagesRead.begin(), c.pagesRead.end(), number) != c.pagesRead.end();
        bool named = false;
        for (const auto& [type, names] : result.failedPerType)
            named = named || std::find(names.begin(), names.end(), fs::path(page).wstring()) != names.end();
        EXPECT_NE(read, named) << page;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, DevBridgeRecordSeriesHanded, ::testing::ValuesIn(HandedCases),
                         [](const ::testing::TestParamInfo<HandedCase>& info) { return std::string(info.param.name); });

namespace {

class DevBridgeRecordSeriesLookup : public ::testing::Test
{
protected:
    void TearDown() override { DevBridge_Uninit(); }

    testsupport::DeviceFixture fixture;
    RecordingSink sink;
};

} // namespace

// A page whose name ends in a number of nine digits, as a saved web page may
// be named, is read at once as the page it is, and a Cancel right after the
// start is answered as soon: the series is found from the folder's listing,
// not by trying every number below.
TEST_F(DevBridgeRecordSeriesLookup, ANineDigitPageNumberIsAnsweredSoonAlsoWithACancel)
{
    fixture.addDevice("phone", 1);
    startLibrary(sink, fixture);
    const fs::path folder = testsupport::makeTempDir("saved");
    testsupport::writeFileBytes(folder / "x-999999999.html", notesPageText(2));
    testsupport::writeFileBytes(folder / "x-99999999.html", notesPageText(1));

    for (const bool cancel : {false, true}) {
        const auto started = std::chrono::steady_clock::now();
        auto imported = std::async(std::launch::async, [&] {
            return DevBridge_ImportFiles({(folder / "x-999999999.html").wstring()}, CKvID(1), CKvID(cancel ? 9 : 8));
        });
        if (cancel) {
            // Once the import runs (or is over), whatever it is doing then.
            TaskProgressRecord record{};
            testsupport::waitFor([&] {
                return DevBridge_GetProgress(&record, CKvID(9)) == 0
                       || imported.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
            });
            EXPECT_EQ(DevBridge_Cancel(CKvID(9)), 0u);
        }
        ASSERT_EQ(imported.wait_for(testsupport::timeBudget(std::chrono::seconds(10))), std::future_status::ready)
            << (cancel ? "cancelled" : "not cancelled");
        const DevBridgeStatus status = imported.get();
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_LT(took, testsupport::timeBudget(std::chrono::seconds(10)));

        OperationResult result;
        ASSERT_EQ(DevBridge_GetResult(&result, CKvID(cancel ? 9 : 8)), 0u);
        if (status == 0) {
            EXPECT_EQ(result.countPerType, (std::map<int, int>{{Notes, 3}})) << "the page alone, whole";
            EXPECT_TRUE(result.failedPerType.empty());
        } else {
            EXPECT_TRUE(cancel) << std::hex << status;
            EXPECT_EQ(status, 2u);
            // A Cancel that comes after the page was stored leaves it counted.
            const bool counted = result.countPerType == std::map<int, int>{{Notes, 3}};
            const bool named = result.failedPerType == Named{{Notes, {L"x-999999999.html"}}};
            EXPECT_TRUE(counted != named) << "the page is counted whole or named, once";
            EXPECT_TRUE(counted || result.countPerType.empty());
        }
    }
    const std::size_t imports = notesOnDevice().size();
    EXPECT_TRUE(imports == 3 || imports == 6) << imports << " notes: each import brought its page whole or nothing";
}
