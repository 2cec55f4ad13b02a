// The notes page: its exact text, writing and reading back, and pages that
// are not laid out as the writer lays them out.

#include "IOSInfoParser/KvNotesParser.h"

#include "support/ExportPages.h"
#include "support/TimeZone.h"

#include <gtest/gtest.h>

#include <set>

namespace fs = std::filesystem;
using namespace exportpages;

namespace {

// Parses one page with a new parser into an empty map, so the map returned holds nothing but what
// that page gave. The status is checked here against the expected one, which lets a caller that
// wants a refusal pass its code and then look only at the size of the map.
NoteMap readNotes(const fs::path& page, uint32_t expected = 0)
{
    NoteMap notes;
    // A wrong status is recorded without ending the helper, so the caller still gets the map and
    // its own checks run too. The page path goes into the message because several tests read more
    // than one page.
    EXPECT_EQ(CKvNotesParser().ParserNotes(wide(page), notes, nullptr), expected) << page;
    return notes;
}

// Flattens the map in its own iteration order, which lets two maps be compared by position even
// when their keys differ.
std::vector<Notes_NoteRecord> inOrder(const NoteMap& notes)
{
    std::vector<Notes_NoteRecord> list;
    for (const auto& entry : notes)
        list.push_back(entry.second);
    return list;
}

} // namespace

TEST(NotesExport, WritesTheGoldenPageWithTheLogoBesideIt)
{
    // The dates on the page are text in local time, so the zone has to be fixed before the export
    // or the bytes would depend on the machine.
    testsupport::setTimeZone("UTC");
    const fs::path folder = testsupport::makeTempDir("export") / "Notes";
    TaskProgressBlock block;
    // A block that was never set running counts as stopped: the same export then ends with
    // NotesStopped, as a later test shows.
    block.setRunning(true);
    ASSERT_EQ(CKvNotesParser().ExportNotes(wide(folder), L"", goldenNotes(), &block), 0u);
    EXPECT_EQ(testsupport::readFileBytes(folder / "notes.html"),
              testsupport::readFileBytes(goldenFolder() / "notes.html"));
    EXPECT_FALSE(testsupport::readFileBytes(folder / "Image" / "logo.dat").empty());
    EXPECT_EQ(testsupport::readFileBytes(folder / "image" / "logo.dat"),
              testsupport::readFileBytes(folder / "Image" / "logo.dat"))
        << "the pages' style names the logo in lower case";
    EXPECT_TRUE(fs::is_symlink(folder / "image")) << "one folder per page, which disks without case merge";
    EXPECT_EQ(block.typeCounts[DT_Note], 3);
    EXPECT_EQ(block.snapshot().itemIndex, 3);
    EXPECT_TRUE(block.failedItems.empty());
}

TEST(NotesExport, ReadsBackWhatItWroteWithMarkupAndEveryCharacter)
{
    // A zone with summer time. The first note is created at 1593597600, 12:00 on 1 July 2020 at
    // UTC+2, and modified at 1578830400, 13:00 on 12 January 2020 at UTC+1, so a single fixed
    // offset would get one of them wrong.
    testsupport::setTimeZone("Europe/Berlin");
    NoteMap written;
    // The content already holds tags and an entity, which must come back as the literal text and
    // not as markup.
    insertRecord(written, note(L"a<b & \"c\" 'd'", 1593597600, 1578830400, L"<div>Pancakes &amp; more</div>"));
    // Characters outside Latin-1 and outside the 16-bit range, and in the content both kinds of
    // line end, an empty line, a tab and trailing spaces, none of which may be folded away.
    insertRecord(written, note(L"\u00c4pfel \u767e\u5e74 \U0001F34E", 1500000000, 1500003600,
                               L"line one\r\nline two\n\ttabbed  "));
    // A row with empty title and content is still a note, and times just after the epoch are kept
    // as real times.
    insertRecord(written, note(L"", 1, 2, L""));
    const fs::path folder = testsupport::makeTempDir("export");
    ASSERT_EQ(CKvNotesParser().ExportNotes(wide(folder), L"Anna's <iPhone>", written, nullptr), 0u);
    const std::string page = testsupport::readFileBytes(folder / "notes.html");
    EXPECT_NE(page.find("<h1>Anna&#39;s &lt;iPhone&gt; Notes</h1>"), std::string::npos) << "the heading is escaped";
    EXPECT_NE(page.find("<td>a&lt;b &amp; &quot;c&quot; &#39;d&#39;</td>"), std::string::npos);

    const std::vector<Notes_NoteRecord> before = inOrder(written);
    const std::vector<Notes_NoteRecord> after = inOrder(readNotes(folder / "notes.html"));
    // Ends the test on a lost or extra row, since the loop indexes both lists with one counter.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].title, before[i].title) << i;
        EXPECT_EQ(after[i].content, before[i].content) << i;
        EXPECT_EQ(after[i].created, before[i].created) << i << ": summer and winter times come back as written";
        EXPECT_EQ(after[i].modified, before[i].modified) << i;
        // The uid is not compared with the one written; a note that was read only has to carry an
        // idText that is the decimal form of its own uid.
        EXPECT_EQ(after[i].idText, std::to_wstring(after[i].uid.toInt()));
    }
}

TEST(NotesExport, ASecondExportReplacesThePageAndLeavesNothingElse)
{
    const fs::path folder = testsupport::makeTempDir("export");
    // One parser does both exports, so anything it kept from the first run would show up in the
    // second page.
    CKvNotesParser parser;
    ASSERT_EQ(parser.ExportNotes(wide(folder), L"", goldenNotes(), nullptr), 0u);
    NoteMap one;
    insertRecord(one, note(L"only", 1500000000, 1500000000, L"x"));
    ASSERT_EQ(parser.ExportNotes(wide(folder), L"", one, nullptr), 0u);
    const std::string page = testsupport::readFileBytes(folder / "notes.html");
    EXPECT_EQ(page.find("<html>"), page.rfind("<html>")) << "one document";
    EXPECT_EQ(readNotes(folder / "notes.html").size(), 1u);
    // A set makes the check independent of directory order, and comparing the whole set also
    // catches a temporary file left behind.
    std::set<std::string> entries;
    for (const auto& entry : fs::directory_iterator(folder))
        entries.insert(entry.path().filename().string());
    EXPECT_EQ(entries, (std::set<std::string>{"Image", "image", "notes.html"}));
}

// An older export of more pages leaves them beside the page; the pages that
// would read as this export's continuation go, also beyond a gap in their
// numbers, other files stay.
TEST(NotesExport, AnExportOfOnePageRemovesTheContinuationPagesOfAnOlderLongerSeries)
{
    const fs::path folder = testsupport::makeTempDir("export");
    // All five files hold the same text, so only the name can decide. The numbers 2, 3 and 5 are
    // continuations of notes.html; 02 with its leading zero and the other stem are not.
    for (const char* name : {"notes-2.html", "notes-3.html", "notes-5.html", "notes-02.html", "other-2.html"})
        testsupport::writeFileBytes(folder / name, "<title>Notes</title><p>Korvane Tessarin</p>");
    NoteMap one;
    insertRecord(one, note(L"only", 1500000000, 1500000000, L"x"));
    ASSERT_EQ(CKvNotesParser().ExportNotes(wide(folder), L"", one, nullptr), 0u);
    std::set<std::string> entries;
    for (const auto& entry : fs::directory_iterator(folder))
        entries.insert(entry.path().filename().string());
    EXPECT_EQ(entries, (std::set<std::string>{"Image", "image", "notes.html", "notes-02.html", "other-2.html"}));
    EXPECT_EQ(exportPageSeries((folder / "notes.html").string()),
              std::vector<std::string>{(folder / "notes.html").string()});
}

// The largest page the writer makes is the largest the readers take: a
// note that fills it to the last byte is written and read back whole; one
// character more and the note is left out by name, with no page passing the
// limit.
TEST(NotesExport, ANoteFillingThePageToTheLastByteIsKeptAndOneCharacterMoreIsLeftOut)
{
    const Notes_NoteRecord fitting = noteFillingPage(MaxExportPageBytes);
    for (const std::size_t extra : {std::size_t{0}, std::size_t{1}}) {
        SCOPED_TRACE(extra);
        Notes_NoteRecord big = fitting;
        // An x takes one byte on the page, so the second round would pass the limit by exactly one
        // byte.
        big.content.append(extra, L'x');
        NoteMap notes;
        insertRecord(notes, big);
        const fs::path folder = testsupport::makeTempDir("export");
        TaskProgressBlock block;
        block.setRunning(true);
        // Kept as a variable because failedRecords() is asked after the export has returned.
        CKvNotesParser writer;
        const uint32_t status = writer.ExportNotes(wide(folder), L"", notes, &block);
        // Runs before the status is looked at, so the limit is checked on the pages of both
        // rounds.
        for (const std::string& page : exportPageSeries((folder / "notes.html").string()))
            EXPECT_LE(fs::file_size(page), MaxExportPageBytes) << page;
        if (extra == 0) {
            ASSERT_EQ(status, 0u);
            EXPECT_EQ(fs::file_size(folder / "notes.html"), MaxExportPageBytes);
            const std::vector<Notes_NoteRecord> back = inOrder(readNotes(folder / "notes.html"));
            ASSERT_EQ(back.size(), 1u);
            EXPECT_EQ(back[0].content.size(), big.content.size());
            EXPECT_EQ(back[0].content, big.content);
        } else {
            // Only failure is required here, not a particular code; what was left out is told by
            // the record and by the count staying at zero.
            EXPECT_NE(status, 0u);
            ASSERT_EQ(writer.failedRecords().size(), 1u);
            EXPECT_EQ(writer.failedRecords()[0].uid, big.uid);
            EXPECT_EQ(block.typeCounts[DT_Note], 0);
        }
    }
}

TEST(NotesExport, ReportsEveryNoteWhenThePageCannotBeWrittenOrTheWorkStops)
{
    const fs::path base = testsupport::makeTempDir("export");
    // A regular file stands where a parent folder is needed, so creating the folder below it fails
    // whatever rights the user has.
    testsupport::writeFileBytes(base / "file", "x");
    TaskProgressBlock block;
    block.setRunning(true);
    EXPECT_EQ(CKvNotesParser().ExportNotes(wide(base / "file" / "Notes"), L"", goldenNotes(), &block),
              NotesHeadNotWritten);
    EXPECT_EQ(block.failedItems[DT_Note], (std::vector<std::wstring>{L"Shopping", L"Ideas", L"Packing list"}));

    // Deliberately not set running, which makes the export stop before its first note.
    TaskProgressBlock stopped;
    EXPECT_EQ(CKvNotesParser().ExportNotes(wide(base / "Notes"), L"", goldenNotes(), &stopped), NotesStopped);
    EXPECT_EQ(stopped.failedItems[DT_Note].size(), 3u) << "notes not reached are reported too";
    // Uses count() because indexing the map would itself create the entry whose absence is
    // checked.
    EXPECT_EQ(stopped.typeCounts.count(DT_Note), 0u);
    // The stopped export still left a complete page: it reads as NotesNothingFound and not as
    // NotesUnreadable.
    EXPECT_EQ(readNotes(base / "Notes" / "notes.html", NotesNothingFound).size(), 0u) << "a whole page without rows";
}

TEST(NotesImport, ReadsTheFirstFourCellsOfEveryRowAfterTheHeader)
{
    testsupport::setTimeZone("UTC");
    // Together with the foot this gives each case the title and the program name a page needs to
    // be accepted, so a case differs from the others in its rows alone.
    const std::string head = "<html><head><title>Notes</title></head><body><div class=\"main\"><table>";
    const std::string foot = "</table></div><p>Korvane Lumbrell</p></body></html>";
    struct Case
    {
        // The two lists run in parallel, one entry per expected note; empty lists mean the page
        // must answer NotesNothingFound.
        const char* what;
        std::string rows;
        std::vector<std::wstring> titles, contents;
    };
    // Every table begins with a row that is skipped as the header. Missing cells read as empty
    // text, a row without td cells gives no note, and text in nested elements is joined, so two
    // div elements holding a and b give ab.
    const Case cases[] = {
        {"cells without whitespace between them",
         "<tr><td>T</td></tr><tr><td>one</td><td>01-01-2016 12:00:00</td><td>x</td><td>first</td></tr>",
         {L"one"},
         {L"first"}},
        {"indented rows and cells",
         "\n  <tr><td>T</td></tr>\n  <tr>\n    <td>two</td>\n    <td></td>\n    <td></td>\n"
         "    <td>second</td>\n  </tr>",
         {L"two"},
         {L"second"}},
        {"content held in block elements",
         "<tr><td>T</td></tr><tr><td>t</td><td></td><td></td><td><div>a</div><div>b</div></td></tr>",
         {L"t"},
         {L"ab"}},
        {"a row of fewer cells",
         "<tr><td>T</td></tr><tr><td>short</td></tr><tr><th>no cells</th></tr>",
         {L"short"},
         {L""}},
        {"the header row only", "<tr><td>Title</td><td>Notes</td></tr>", {}, {}},
    };
    for (const Case& c : cases) {
        const fs::path page = writePage("notes.html", head + c.rows + foot);
        const std::vector<Notes_NoteRecord> notes = inOrder(readNotes(page, c.titles.empty() ? NotesNothingFound : 0u));
        ASSERT_EQ(notes.size(), c.titles.size()) << c.what;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            EXPECT_EQ(notes[i].title, c.titles[i]) << c.what;
            EXPECT_EQ(notes[i].content, c.contents[i]) << c.what;
        }
    }
    // Reuses the first case, whose second cell 01-01-2016 12:00:00 is 1451649600 in UTC and whose
    // third cell is just x.
    const std::vector<Notes_NoteRecord> dated = inOrder(readNotes(writePage("n.html", head + cases[0].rows + foot)));
    EXPECT_EQ(dated[0].created, 1451649600);
    // The minute of slack covers the time between the parser's clock reading and this one.
    EXPECT_GE(dated[0].modified, std::time(nullptr) - 60) << "a date too short to read is the current time";
}

TEST(NotesImport, TakesOnlyNotesPagesOfTheProgramOrItsSibling)
{
    const std::string golden = testsupport::readFileBytes(goldenFolder() / "notes.html");
    std::string contactsTitle = golden;
    // 12 is the length of the text searched for, so the title changes and the rest of the page
    // stays as it was. Were the text not in the golden page, replace() would throw and not pass
    // unnoticed.
    contactsTitle.replace(contactsTitle.find("<title>Notes"), 12, "<title>Contacts");
    std::string otherProduct = golden;
    // Changes the first mention of the program, 16 characters long, and keeps the Notes title, so
    // the two refusals are tested apart.
    otherProduct.replace(otherProduct.find("Korvane Tessarin"), 16, "Someone Else");
    EXPECT_EQ(readNotes(writePage("a.html", contactsTitle), NotesNothingFound).size(), 0u);
    EXPECT_EQ(readNotes(writePage("b.html", otherProduct), NotesNothingFound).size(), 0u);
    EXPECT_EQ(readNotes(goldenFolder() / "missing.html", NotesUnreadable).size(), 0u);

    // Starts with one note, which shows that a stopped read neither clears nor extends the map and
    // that its status is judged by what the map holds.
    NoteMap notes;
    insertRecord(notes, note(L"kept", 1, 1, L""));
    TaskProgressBlock stopped;
    EXPECT_EQ(CKvNotesParser().ParserNotes(wide(goldenFolder() / "notes.html"), notes, &stopped), 0u)
        << "the map was not empty";
    EXPECT_EQ(notes.size(), 1u) << "a stopped read adds nothing";
}
