// Recognising a folder of PC files: which are the program's own exports, of
// which kind, with how many items.

#include "IOSInfoParser/KvBookmarkParser.h"
#include "IOSInfoParser/KvContactsParser.h"
#include "IOSInfoParser/KvHtmlInfoParser.h"
#include "IOSInfoParser/KvNotesParser.h"

#include "support/ExportPages.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace exportpages;

namespace {

std::string exported(const std::function<uint32_t(const std::wstring&)>& write, const char* page)
{
    const fs::path folder = testsupport::makeTempDir("export");
    EXPECT_EQ(write(wide(folder)), 0u) << page;
    return testsupport::readFileBytes(folder / page);
}

} // namespace

TEST(HtmlExportRecognition, SortsAFolderOfFilesByKindAndCount)
{
    // 3 folders and 10 bookmarks.
    BookmarkFolderMap folders;
    BookmarkMap bookmarks;
    const Bookmarks_FolderRecord a = folder(L"A");
    const Bookmarks_FolderRecord b = folder(L"B", &a);
    const Bookmarks_FolderRecord c = folder(L"C");
    for (const auto& f : {a, b, c})
        insertRecord(folders, f);
    for (int i = 0; i < 10; ++i)
        insertRecord(bookmarks, bookmark(L"B" + std::to_wstring(i), L"https://example.org/" + std::to_wstring(i),
                                         i % 3 == 0 ? nullptr : i % 3 == 1 ? &b : &c));
    const std::string bookmarkPage = exported(
        [&](const std::wstring& f) { return CKvBookmarkParser().ExportBookmark(f, L"", folders, bookmarks, nullptr); },
        "safari_bookmark.html");
    const std::string contactPage = testsupport::readFileBytes(goldenFolder() / "contact.html");
    const std::string emptyContacts = exported(
        [](const std::wstring& f) { return CKvContactsParser().ExportContacts(f, L"", ContactMaps{}, nullptr); },
        "contact.html");
    NoteMap notes = goldenNotes();
    insertRecord(notes, note(L"Bookmarks", 1, 1, L"Bookmarks and Contacts to sort"));
    const std::string notePage = exported(
        [&](const std::wstring& f) { return CKvNotesParser().ExportNotes(f, L"", notes, nullptr); }, "notes.html");
    std::string siblingNotes = notePage;
    siblingNotes.replace(siblingNotes.find("Korvane Tessarin"), 16, "Korvane Lumbrell");

    struct Case
    {
        const char* name;
        std::string page;
        int quickType, fullType, count;
    };
    const Case cases[] = {
        {"safari_bookmark.html", bookmarkPage, DT_SafariBookmark, DT_SafariBookmark, 13},
        {"contact.htm", contactPage, DT_Contact, DT_Contact, 2},
        {"NOTES.HTM", notePage, DT_Note, DT_Note, 4}, // a note speaks of bookmarks and contacts
        {"sibling.Html", siblingNotes, DT_Note, DT_Note, 4},
        {"empty.html", emptyContacts, DT_Contact, -1, -1}, // an export without contacts: no items to take
        {"notes.html.bak", notePage, -1, -1, -1},
        {"notes", notePage, -1, -1, -1},
        {"body.html", "<title>Home</title><p>Notes</p><p>Korvane Tessarin</p>", -1, -1, -1},
        {"other.html", "<title>Notes</title><table><tr><td>x</td></tr></table>", -1, -1, -1},
        {"binary.html", std::string("\0\xff\xfe<title>Notes</title>", 23), -1, -1, -1},
    };
    const fs::path folder = testsupport::makeTempDir("pc");
    for (const Case& c : cases) {
        testsupport::writeFileBytes(folder / c.name, c.page);
        int quickType = -1;
        EXPECT_EQ(CKvHtmlInfoParser().ParseHtml(wide(folder / c.name), &quickType), c.quickType >= 0) << c.name;
        EXPECT_EQ(quickType, c.quickType) << c.name;
        int fullType = -1;
        int count = -1;
        EXPECT_EQ(CKvHtmlInfoParser().ParseHtml(wide(folder / c.name), &fullType, &count), c.fullType >= 0) << c.name;
        EXPECT_EQ(fullType, c.fullType) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
    }
}

TEST(HtmlExportRecognition, TakesNoFileTooLargeForAnExportOrThatCannotBeRead)
{
    const fs::path folder = testsupport::makeTempDir("pc");
    std::string page = testsupport::readFileBytes(goldenFolder() / "notes.html");
    page.insert(page.find("</body>"), std::string(MaxExportPageBytes, ' '));
    testsupport::writeFileBytes(folder / "big.html", page);
    int type = -1;
    int count = -1;
    EXPECT_FALSE(CKvHtmlInfoParser().ParseHtml(wide(folder / "big.html"), &type));
    EXPECT_FALSE(CKvHtmlInfoParser().ParseHtml(wide(folder / "big.html"), &type, &count));
    EXPECT_FALSE(CKvHtmlInfoParser().ParseHtml(wide(folder / "missing.html"), &type, &count));
    EXPECT_FALSE(CKvHtmlInfoParser().ParseHtml(wide(folder), &type, &count)) << "a folder";
    EXPECT_FALSE(CKvHtmlInfoParser().ParseHtml(L"", &type));
    EXPECT_EQ(type, -1);
    EXPECT_EQ(count, -1);
}
