// The bookmark page: its exact text, the folder tree written and read back,
// folders whose parents are missing, and the sibling product's pages.

#include "IOSInfoParser/KvBookmarkParser.h"

#include "support/ExportPages.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace exportpages;

namespace {

// Checks the bookmark parser in both directions by comparing record maps before and after a trip
// through a page. The export tests fill a pair of folder and bookmark maps, let ExportBookmark
// write safari_bookmark.html into a temporary folder, and mostly read that page back through
// readBookmarks. The import tests skip the export and feed altered or handwritten pages to the
// same reader. Because describe() turns each record into a folder path, trees can be compared by
// names instead of by ids. A progress block is passed only where counts or a stop matter;
// elsewhere the parser gets a null pointer.
struct Bookmarks
{
    BookmarkFolderMap folders;
    BookmarkMap bookmarks;
};

// The status is checked with EXPECT because a gtest ASSERT cannot be used in a function that
// returns a value. On a mismatch the caller still gets whatever was read, and the failure message
// names the page.
Bookmarks readBookmarks(const fs::path& page, uint32_t expected = 0)
{
    Bookmarks read;
    EXPECT_EQ(CKvBookmarkParser().ParserBookmark(wide(page), read.folders, read.bookmarks, nullptr), expected) << page;
    return read;
}

// Every record as "path/of/folders:title url", in map order.
std::vector<std::wstring> describe(const Bookmarks& b)
{
    // Records name their parent by id text and not by the map's key, so the folders need this
    // second index. It holds pointers into b, which stays unchanged while they are used.
    std::map<std::wstring, const Bookmarks_FolderRecord*> byId;
    for (const auto& [uid, f] : b.folders)
        byId[f.idText] = &f;
    // Walks from the nearest parent up to the top and puts each name in front. For a bookmark in
    // "it's" the path grows from "it's/" to the full chain of three folders.
    const auto pathOf = [&](std::wstring parent) {
        std::wstring path;
        // The walk ends at an empty parent, at an id no folder has, or after 100 steps, so folders
        // that are each other's parent cannot keep it going forever. The count() test must come
        // before byId[parent], which would otherwise insert a null pointer that is then followed.
        for (int guard = 0; !parent.empty() && byId.count(parent) && guard < 100; ++guard) {
            path = byId[parent]->name + L"/" + path;
            parent = byId[parent]->parentId();
        }
        return path;
    };
    std::vector<std::wstring> lines;
    // A folder's line ends in a slash and a bookmark's has a colon after its path, so the two
    // cannot be mixed up. A bookmark at the top has an empty path and starts with the colon.
    for (const auto& [uid, f] : b.folders)
        lines.push_back(pathOf(f.parentId()) + f.name + L"/");
    for (const auto& [uid, m] : b.bookmarks)
        lines.push_back(pathOf(m.parentId()) + L":" + m.title + L" " + m.url);
    return lines;
}

} // namespace

TEST(BookmarksExport, WritesTheGoldenPageFoldersFirst)
{
    // Only the temporary folder exists so far; the subfolder, whose name has a space in it, is
    // left for the export to create.
    const fs::path folder = testsupport::makeTempDir("export") / "Safari Bookmarks";
    Bookmarks written;
    goldenBookmarks(written.folders, written.bookmarks);
    TaskProgressBlock block;
    // A block that was never set running makes the export return BookmarksStopped, as the test of
    // the stopped export shows.
    block.setRunning(true);
    ASSERT_EQ(CKvBookmarkParser().ExportBookmark(wide(folder), L"Demo", written.folders, written.bookmarks, &block),
              0u);
    // The comparison is byte for byte, so a change in spacing, order or escaping on the written
    // page needs a new golden file too.
    EXPECT_EQ(testsupport::readFileBytes(folder / "safari_bookmark.html"),
              testsupport::readFileBytes(goldenFolder() / "safari_bookmark.html"));
    EXPECT_FALSE(testsupport::readFileBytes(folder / "Image" / "logo.dat").empty());
    // Folders and bookmarks are counted together under the one type; these are the five records
    // the stopped export lists by name.
    EXPECT_EQ(block.typeCounts[DT_SafariBookmark], 5);
    EXPECT_EQ(block.snapshot().itemIndex, 5);
}

TEST(BookmarksExport, ReadsBackTheTreeWithEveryCharacter)
{
    Bookmarks written;
    // Each folder is given a pointer to its parent, so the tree has to be built from the top down.
    const Bookmarks_FolderRecord top = folder(L"Caf\u00e9 & <Bar>");
    const Bookmarks_FolderRecord inner = folder(L"\u767e \"quoted\"", &top);
    const Bookmarks_FolderRecord innermost = folder(L"it's", &inner);
    for (const auto& f : {top, inner, innermost})
        insertRecord(written.folders, f);
    // The title holds the five characters "&amp;" as plain text. If the export did not escape the
    // ampersand itself, they would read back as a single "&". The address has a bare ampersand and
    // double quotes, which matter inside a quoted attribute.
    insertRecord(written.bookmarks, bookmark(L"A&amp;B <i>", L"https://a.example/?q=1&r=\"2\"", &innermost));
    // A bookmark without a title must still come back as a record; its line has nothing between
    // the colon and the space.
    insertRecord(written.bookmarks, bookmark(L"", L"https://empty.example/", &top));
    // The last character lies beyond the 16-bit range, so a conversion limited to 16-bit units
    // would lose it.
    insertRecord(written.bookmarks, bookmark(L"Top \U0001F600", L"https://top.example/"));
    const fs::path folderPath = testsupport::makeTempDir("export");
    ASSERT_EQ(CKvBookmarkParser().ExportBookmark(wide(folderPath), L"", written.folders, written.bookmarks, nullptr),
              0u);
    const Bookmarks read = readBookmarks(folderPath / "safari_bookmark.html");
    std::vector<std::wstring> expected = describe(written);
    std::vector<std::wstring> actual = describe(read);
    // Map order follows the ids, and records that are read get their own. Sorting both lists
    // leaves only paths, titles and addresses to compare.
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    EXPECT_EQ(actual, expected);
    // Children find their parent through idText, so the reader has to keep it equal to the
    // folder's own key written as a decimal number.
    for (const auto& [uid, f] : read.folders)
        EXPECT_EQ(f.idText, std::to_wstring(uid.toInt()));
}

// Only web and mail addresses become links on the page; any other
// (script, file, no scheme at all, however a browser would still read it)
// is written as text, and every address reads back as it was.
TEST(BookmarksExport, OnlyWebAndMailAddressesBecomeLinksAndEveryAddressReadsBack)
{
    struct Case
    {
        std::wstring url;
        bool link;
    };
    // Browsers ignore spaces and line breaks before an address and drop tabs inside it, so "
    // JavaScript:", "java\tscript:" and "\njavascript:" would all still run as script. The
    // uppercase HTTP case shows that the scheme is compared without regard to case.
    const Case cases[] = {
        {L"https://example.org/", true},
        {L"HTTP://EXAMPLE.ORG/", true},
        {L"ftp://files.example.org/a", true},
        {L"mailto:ann@example.org", true},
        {L"javascript:alert(document.cookie)", false},
        {L" JavaScript:alert(1)", false},
        {L"java\tscript:alert(1)", false},
        {L"\njavascript:alert(1)", false},
        {L"file:///etc/passwd", false},
        {L"data:text/html,<script>alert(1)</script>", false},
        {L"vbscript:msgbox", false},
        {L"relative/page.html", false},
        {L"", false},
    };
    Bookmarks written;
    for (const Case& c : cases)
        insertRecord(written.bookmarks, bookmark(L"entry", c.url));
    const fs::path folderPath = testsupport::makeTempDir("export");
    ASSERT_EQ(CKvBookmarkParser().ExportBookmark(wide(folderPath), L"", written.folders, written.bookmarks, nullptr),
              0u);
    const std::string page = testsupport::readFileBytes(folderPath / "safari_bookmark.html");
    std::size_t links = 0;
    // Searching on from at + 1 steps past the match just counted. The expected total is the four
    // cases marked true, so the page's own frame may not contain a link either.
    for (std::size_t at = page.find("<a href="); at != std::string::npos; at = page.find("<a href=", at + 1))
        ++links;
    EXPECT_EQ(links, 4u);
    EXPECT_EQ(page.find("href=\"javascript"), std::string::npos);
    EXPECT_EQ(page.find("href=\"file:"), std::string::npos);
    EXPECT_EQ(page.find("href=\"relative"), std::string::npos);

    const Bookmarks read = readBookmarks(folderPath / "safari_bookmark.html");
    // These lists are not sorted, so the addresses must also come back in the order they were
    // inserted, the empty one included.
    std::vector<std::wstring> urls;
    for (const auto& [uid, b] : read.bookmarks)
        urls.push_back(b.url);
    std::vector<std::wstring> expected;
    for (const Case& c : cases)
        expected.push_back(c.url);
    EXPECT_EQ(urls, expected) << "the page holds every address as it was";
}

TEST(BookmarksExport, FoldersWithoutAPlacedParentGoToTheTopWithTheirContents)
{
    Bookmarks written;
    Bookmarks_FolderRecord orphan = folder(L"Orphan");
    // No folder has this id, so the parent is named but cannot be found.
    orphan.parents = {L"999999"};
    Bookmarks_FolderRecord underOrphan = folder(L"Under orphan", &orphan);
    Bookmarks_FolderRecord loopA = folder(L"Loop A");
    Bookmarks_FolderRecord loopB = folder(L"Loop B", &loopA);
    // Loop B was built while Loop A had no parent; setting it now closes the circle. Neither
    // folder can be reached from the top any more, so an export that only walked down from there
    // would lose both and the bookmark inside.
    loopA.parents = {loopB.idText};
    Bookmarks_FolderRecord self = folder(L"Self");
    self.parents = {self.idText};
    for (const auto& f : {underOrphan, orphan, loopA, loopB, self})
        insertRecord(written.folders, f);
    insertRecord(written.bookmarks, bookmark(L"In the loop", L"https://loop.example/", &loopB));
    insertRecord(written.bookmarks, bookmark(L"Nowhere", L"https://nowhere.example/", &orphan));
    // The last record in key order is the bookmark "Nowhere". Its parent is replaced by an id that
    // no folder has, so it has to move to the top instead of staying in "Orphan".
    written.bookmarks.rbegin()->second.parents = {L"888888"};

    const fs::path folderPath = testsupport::makeTempDir("export");
    ASSERT_EQ(CKvBookmarkParser().ExportBookmark(wide(folderPath), L"", written.folders, written.bookmarks, nullptr),
              0u);
    std::vector<std::wstring> actual = describe(readBookmarks(folderPath / "safari_bookmark.html"));
    std::sort(actual.begin(), actual.end());
    // The circle is cut at Loop A, which goes to the top and keeps Loop B and its bookmark below
    // it. The colon sorts before letters, which puts the top-level bookmark first.
    EXPECT_EQ(actual, (std::vector<std::wstring>{L":Nowhere https://nowhere.example/", L"Loop A/", L"Loop A/Loop B/",
                                                 L"Loop A/Loop B/:In the loop https://loop.example/", L"Orphan/",
                                                 L"Orphan/Under orphan/", L"Self/"}));
}

TEST(BookmarksExport, AStoppedExportWritesNoPageAndReportsEveryRecord)
{
    Bookmarks written;
    goldenBookmarks(written.folders, written.bookmarks);
    const fs::path folderPath = testsupport::makeTempDir("export");
    TaskProgressBlock stopped;
    EXPECT_EQ(CKvBookmarkParser().ExportBookmark(wide(folderPath), L"", written.folders, written.bookmarks, &stopped),
              BookmarksStopped);
    // The names come in page order, folders before bookmarks, with the title standing for a
    // bookmark.
    EXPECT_EQ(stopped.failedItems[DT_SafariBookmark],
              (std::vector<std::wstring>{L"News", L"Tech", L"Example News", L"Qt Documentation", L"Debian"}));
    EXPECT_FALSE(fs::exists(folderPath / "safari_bookmark.html"));
}

TEST(BookmarksImport, FollowsTheNestingOfFolderHeadingsAndLists)
{
    // Mixed content shows which text counts: the heading "Folder<b>x</b>tail" gives the name
    // "Folder", its first piece, while the link "one<i>i</i>two" gives the title "two", its last.
    // The blank heading makes no folder, so the link in its list belongs to "Folder".
    const std::string page = "<html><head><title>My Bookmarks</title></head><body><div class=\"main\"><dl><p>"
                             "<dt><a href=\"https://before.example/\">before heading</a><h3>Folder<b>x</b>tail</h3>"
                             "<a href=\"https://after.example/\">ignored after heading</a>"
                             "<dl><p><dt><h3>   </h3><dl><dt><a href=\"https://blank.example/\">under blank</a></dl>"
                             "<dt><a href=\"https://in.example/\">one<i>i</i>two</a></dl>"
                             "<dt><a href=\"https://top.example/\" add_date=\"1\">two attributes</a>"
                             "<dt><a href=\"https://top.example/\">Top</a></dl></div>"
                             "<div class=\"main bt\"><dl><dt><a href=\"https://footer.example/\">footer</a></dl></div>"
                             "<p>Korvane Tessarin</p></body></html>";
    const Bookmarks read = readBookmarks(writePage("b.html", page));
    // Left out are the link that follows a heading in the same entry, the one with a second
    // attribute and the one in the footer block. The list is not sorted, so page order is checked
    // as well.
    EXPECT_EQ(describe(read),
              (std::vector<std::wstring>{L"Folder/", L":before heading https://before.example/",
                                         L"Folder/:under blank https://blank.example/",
                                         L"Folder/:two https://in.example/", L":Top https://top.example/"}));
}

TEST(BookmarksImport, TakesEveryLinkOfASiblingPageAndNothingOfOtherPages)
{
    const std::string sibling = "<html><head><title>Bookmarks</title></head><body><h3>Folder</h3><dl>"
                                "<dt><a href=\"https://one.example/\">One</a>"
                                "<p><a href=\"https://two.example/\">Two</a>"
                                "</p></dl><p>Korvane Lumbrell</p></body></html>";
    // Such a page is read flat: the heading makes no folder, and both links land at the top, even
    // the one in a paragraph outside a list entry.
    const Bookmarks read = readBookmarks(writePage("s.html", sibling));
    EXPECT_EQ(describe(read), (std::vector<std::wstring>{L":One https://one.example/", L":Two https://two.example/"}));

    std::string wrongTitle = testsupport::readFileBytes(goldenFolder() / "safari_bookmark.html");
    // The lengths given to replace() here and below are those of the searched text, 16 characters
    // each. If the golden page lost that text, find() would return npos and replace() would throw.
    wrongTitle.replace(wrongTitle.find("<title>Bookmarks"), 16, "<title>Notes");
    std::string noProduct = testsupport::readFileBytes(goldenFolder() / "safari_bookmark.html");
    noProduct.replace(noProduct.find("Korvane Tessarin"), 16, "Someone");
    EXPECT_TRUE(describe(readBookmarks(writePage("a.html", wrongTitle), BookmarksNothingFound)).empty());
    EXPECT_TRUE(describe(readBookmarks(writePage("b.html", noProduct), BookmarksNothingFound)).empty());
    // A page that cannot be opened has its own status, apart from one that was read but is not a
    // bookmark export.
    EXPECT_TRUE(describe(readBookmarks(goldenFolder() / "missing.html", BookmarksUnreadable)).empty());
}
