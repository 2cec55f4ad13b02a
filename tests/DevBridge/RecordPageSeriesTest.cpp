// Record categories larger than one page: the export continues them on the
// pages of a series, each within what the readers take, and an import onto
// an empty device brings every record back with its fields, whatever order
// the files are handed in. A page too large for the readers is refused by
// name, under its own category.

#include "BridgeTestSupport.h"
#include "IOSInfoParser/IOSInfoParser.h"
#include "Status.h"
#include "support/MainLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sys/resource.h>

using namespace devbridgetests;
namespace fs = std::filesystem;

namespace {

constexpr int Bookmarks = 20, Notes = 26, Contacts = 29;
constexpr int Folder = 5120; // A_DATATYPE of a bookmark folder

// A value as text: texts as they are, numbers in decimal, bytes by size
// and sum.
std::wstring valueText(const CKvVarValue& value)
{
    if (const wchar_t* text = value.wstr())
        return text;
    if (const int64_t* number = value.int64Ptr())
        return std::to_wstring(*number);
    if (const int32_t* number = value.int32Ptr())
        return std::to_wstring(*number);
    const CKvID bytes = value.bytes();
    unsigned sum = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        sum = sum * 31 + static_cast<unsigned char>(bytes.data()[i]);
    return std::to_wstring(bytes.size()) + L" bytes #" + std::to_wstring(sum);
}

// The values of keys of every child of parent, one line per child; the
// children's ids go to ids when given.
std::vector<std::wstring> childLines(const CKvID& parent, const std::list<std::wstring>& keys,
                                     std::vector<CKvID>* ids = nullptr)
{
    std::list<ObjectValues> objects;
    EXPECT_EQ(DevBridge_GetAttributesOfMany(parent, {}, keys, &objects), 0u);
    std::vector<std::wstring> lines;
    for (const ObjectValues& object : objects) {
        std::wstring line;
        for (const CKvVarValue& value : object.values)
            line += valueText(value) + L"|";
        lines.push_back(line);
        if (ids)
            ids->push_back(parent + object.id);
    }
    return lines;
}

// Every record of a records category with its fields and rows, in the
// device's order; bookmarks with the folders they lie in.
std::vector<std::wstring> records(int device, int type)
{
    const CKvID category = id({device, type});
    std::vector<std::wstring> lines;
    if (type == Contacts) {
        std::vector<CKvID> contacts;
        lines = childLines(category, {L"FIRST_NAME", L"LAST_NAME", L"COMPANY_NAME", L"NOTES", L"IMAGE"}, &contacts);
        for (std::size_t i = 0; i < contacts.size(); ++i)
            for (const std::wstring& row : childLines(contacts[i], {L"TYPE", L"LABEL", L"VALUE"}))
                lines[i] += L"\n  " + row;
    } else if (type == Notes) {
        lines = childLines(category, {L"SUBJECT", L"CONTENT", L"DATE_CREATED", L"DATE_MODIFIED"});
    } else {
        std::function<void(const CKvID&, const std::wstring&)> walk = [&](const CKvID& parent,
                                                                          const std::wstring& path) {
            std::vector<CKvID> entries;
            const std::vector<std::wstring> entryLines = childLines(parent, {L"A_NAME", L"URL", L"A_DATATYPE"},
                                                                    &entries);
            for (std::size_t i = 0; i < entries.size(); ++i) {
                lines.push_back(path + entryLines[i]);
                if (entryLines[i].find(L"|" + std::to_wstring(Folder) + L"|") != std::wstring::npos)
                    walk(entries[i], path + entryLines[i] + L"/");
            }
        };
        walk(category, L"");
    }
    return lines;
}

// A device full of records of one kind, as a person who uses it a lot has.
struct BigCase
{
    const char* name;
    int type;
    int count;
    int exported; // the items an export counts: the entries at the top for bookmarks
    const char* firstPage; // the name of the series' first page
    std::function<void(testsupport::FixtureDevice&, int count)> fill;
};

// Contacts as a person keeps them; every tenth with a picture.
void fillContacts(testsupport::FixtureDevice& phone, int count)
{
    phone.addOrdinaryContacts(count, 700);
}

// Notes with a title, a text and their times (at noon, whatever the zone).
void fillNotes(testsupport::FixtureDevice& phone, int count)
{
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        const std::string created = std::to_string(1600000000 + int64_t{86400} * (i % 1000) + 43200);
        phone.addRecord(Notes, {{"SUBJECT", "text", "Note " + n},
                                {"CONTENT", "text", "Shopping list " + n + ": milk, bread, eggs"},
                                {"DATE_CREATED", "int64", created},
                                {"DATE_MODIFIED", "int64", created}});
    }
}

// Bookmarks mostly in folders, as a browser keeps them: a folder with a
// subfolder and most of the bookmarks, a second folder, and some at the
// top; within a folder its subfolders first, as a page lists them.
void fillBookmarks(testsupport::FixtureDevice& phone, int count)
{
    const auto bookmark = [&](int i, int32_t folder) {
        const std::string n = std::to_string(i);
        phone.addRecord(Bookmarks,
                        {{"A_NAME", "text", "Site " + n},
                         {"URL", "text", "https://www.example.com/articles/" + n + "?from=bookmarks"}},
                        folder);
    };
    const int32_t favourites = phone.addContainer(Bookmarks, "Favourites");
    const int32_t menu = phone.addContainer(Bookmarks, "Menu");
    const int32_t work = phone.addContainer(Bookmarks, "Work", favourites);
    int i = 0;
    for (; i < count / 5; ++i)
        bookmark(i, work);
    for (; i < count * 4 / 5; ++i)
        bookmark(i, favourites);
    for (; i < count * 24 / 25; ++i)
        bookmark(i, menu);
    for (; i < count; ++i)
        bookmark(i, 0);
}

const BigCase BigCases[] = {
    {"Contacts50000", Contacts, 50000, 50000, "contact.html", fillContacts},
    {"Notes250000", Notes, 250000, 250000, "notes.html", fillNotes},
    {"Bookmarks250000", Bookmarks, 250000, 250000 / 25 + 2, "safari_bookmark.html", fillBookmarks},
};

void PrintTo(const BigCase& c, std::ostream* out)
{
    *out << c.name;
}

class DevBridgeRecordPageSeries : public ::testing::TestWithParam<BigCase>
{
protected:
    void TearDown() override { DevBridge_Uninit(); }

    testsupport::DeviceFixture fixture;
    RecordingSink sink;
};

long peakMemoryMiB()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

// The whole category is exported, and the folder's files imported onto an
// empty device in reverse order: every record is back with its fields, in
// its order; every page is one the readers take. The category's own import
// of the first page alone brings the whole series.
TEST_P(DevBridgeRecordPageSeries, AnExportOfAnySizeComesBackWhole)
{
    using Clock = std::chrono::steady_clock;
    const BigCase& c = GetParam();
    auto started = Clock::now();
    c.fill(fixture.addDevice("phone", 1, "Busy iPhone"), c.count);
    fixture.addDevice("empty", 2, "Empty iPhone");
    fixture.addDevice("other", 3, "Other iPhone");
    startLibrary(sink, fixture);
    const double fillSeconds = std::chrono::duration<double>(Clock::now() - started).count();

    const fs::path pc = testsupport::makeTempDir("pc");
    started = Clock::now();
    ASSERT_EQ(DevBridge_ExportItems({id({1, c.type})}, pc.wstring().c_str(), CKvID(1)), 0u);
    const double exportSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    OperationResult exported;
    ASSERT_EQ(DevBridge_GetResult(&exported, CKvID(1)), 0u);
    EXPECT_EQ(exported.countPerType, (std::map<int, int>{{c.type, c.exported}}));

    std::vector<fs::path> pages;
    for (const fs::path& file : filesIn(fs::directory_iterator(pc)->path()))
        if (file.extension() == ".html") {
            EXPECT_LE(fs::file_size(file), MaxExportPageBytes) << file;
            pages.push_back(file);
        }
    ASSERT_GT(pages.size(), 1u) << "the records fill more than one page";
    std::list<std::wstring> reversed;
    for (auto page = pages.rbegin(); page != pages.rend(); ++page)
        reversed.push_back(page->wstring());

    started = Clock::now();
    ASSERT_EQ(DevBridge_ImportFiles(reversed, CKvID(2), CKvID(2)), 0u);
    const double importSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    OperationResult imported;
    ASSERT_EQ(DevBridge_GetResult(&imported, CKvID(2)), 0u);
    EXPECT_EQ(imported.countPerType, (std::map<int, int>{{c.type, c.exported}})) << "counted as the export counts";
    EXPECT_TRUE(failedNames(imported).empty());

    started = Clock::now();
    const std::vector<std::wstring> before = records(1, c.type);
    ASSERT_EQ(before.size(), static_cast<std::size_t>(c.type == Bookmarks ? c.count + 3 : c.count));
    const std::vector<std::wstring> after = records(2, c.type);
    ASSERT_EQ(after.size(), before.size());
    const auto differs = std::mismatch(before.begin(), before.end(), after.begin());
    EXPECT_TRUE(differs.first == before.end())
        << "record " << differs.first - before.begin() << " of " << before.size() << " differs";
    if (differs.first != before.end()) {
        EXPECT_EQ(*differs.second, *differs.first);
    }

    const double compareSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    const fs::path first = pages.front().parent_path() / c.firstPage;
    ASSERT_EQ(DevBridge_ImportFiles({first.wstring()}, id({3, c.type}), CKvID(3)), 0u);
    EXPECT_EQ(records(3, c.type).size(), before.size()) << "the first page brings its series";

    std::printf("%s: %zu pages, device made in %.1f s, export %.1f s, import %.1f s, compared in %.1f s, peak "
                "memory %ld MiB\n",
                c.name, pages.size(), fillSeconds, exportSeconds, importSeconds, compareSeconds, peakMemoryMiB());
}

INSTANTIATE_TEST_SUITE_P(Records, DevBridgeRecordPageSeries, ::testing::ValuesIn(BigCases),
                         [](const ::testing::TestParamInfo<BigCase>& info) { return std::string(info.param.name); });

namespace {

class DevBridgeOversizedPages : public ::testing::Test
{
protected:
    void TearDown() override { DevBridge_Uninit(); }

    testsupport::DeviceFixture fixture;
    RecordingSink sink;
};

// A notes page of more bytes than the readers take.
fs::path oversizedNotesPage(const fs::path& folder)
{
    const fs::path page = folder / "notes.html";
    std::ofstream out(page, std::ios::binary);
    out << "<html><head><title>Notes</title></head><body><div class=\"main\"><table>\n";
    const std::string row = "<tr> <td>N</td> <td></td> <td></td> <td>" + std::string(1000, 'x') + "</td></tr>\n";
    for (std::size_t written = 0; written <= MaxExportPageBytes + MaxExportPageBytes / 32; written += row.size())
        out << row;
    out << "</table></div><p>Korvane Tessarin</p></body></html>";
    return page;
}

} // namespace

// Onto a whole device and into its category, the page is named failed under
// the category it is of, with its size in the log, and nothing is counted.
TEST_F(DevBridgeOversizedPages, APageTooLargeForTheReadersIsRefusedByNameUnderItsCategory)
{
    fixture.addDevice("phone", 1);
    startLibrary(sink, fixture);
    const fs::path page = oversizedNotesPage(testsupport::makeTempDir("pc"));
    int32_t op = 10;
    for (const CKvID& destination : {CKvID(1), id({1, Notes})}) {
        const DevBridgeStatus status = DevBridge_ImportFiles({page.wstring()}, destination, CKvID(++op));
        EXPECT_EQ(devbridge::Code(status & 0xFFFF), devbridge::CodeUnsupported);
        OperationResult result;
        ASSERT_EQ(DevBridge_GetResult(&result, CKvID(op)), 0u);
        EXPECT_TRUE(result.countPerType.empty());
        EXPECT_EQ(result.failedPerType, (std::map<int, std::list<std::wstring>>{{Notes, {L"notes.html"}}}));
    }
    EXPECT_TRUE(children(id({1, Notes})).empty());
    EXPECT_NE(testsupport::mainLogText().find("notes.html is not taken: too large: 17 MB, at most 16 MB"),
              std::string::npos);
}
