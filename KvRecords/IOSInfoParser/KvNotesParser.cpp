/*
 * Writes notes as an HTML table and reads such tables back. Export passes one row per note to the
 * base class's writeRecordPage; reading checks the title and product, walks the parsed tree to the
 * note table and turns its rows into records by cell position. The markup ties the two directions
 * together, so the title, the class-only div around the table, the header row and the column order
 * cannot change on one side alone. Both directions hold m_lock while they use the shared
 * m_progress.
 */
#include "IOSInfoParser/KvNotesParser.h"

#include "IOSInfoParser/HtmlDocument.h"
#include "IOSInfoParser/HtmlPage.h"
#include "LogClient.h"

using namespace kvrecords::html;

namespace {

// Ends inside the open h1, where getHtmlHead puts the heading. The title matters beyond display:
// ParserNotes reads rows only from a page whose title contains the section keyword.
const std::string NotesHead = pagetext::joined({
    pagetext::XhtmlDoctype,
    "<html>\r\n"
    "<head>\r\n",
    pagetext::ContentType,
    "<title>Notes</title>\r\n"
    "<style type=\"text/css\">\r\n"
    "html, div, body, p, form, img, h1, input { margin:0 auto; padding:0; font:14px/160% Arial, Helvetica, "
    "sans-serif; color:#333; word-break:break-all; }\r\n"
    "img, input { border:none; }\r\n"
    "img {margin-right: 6px;}\r\n"
    "#wrap {width:80%; background:#fff; border: 1px solid #ddd; padding: 4px; margin:0 auto; }\r\n"
    "h1 { color:#fefefe; font-size:20px; margin-left:16px; line-height: 60px; }\r\n"
    "#top { background:#48a3ff; }\r\n"
    ".main table { margin:0 auto; font-size:14px; width:100%;border-collapse:collapse;}\r\n"
    ".main table tr td { background-color:#fff; border-collapse:collapse; height:38px; line-height:150%; "
    "text-align:left; border:1px solid #ddd; padding:6px 10px; }\r\n"
    ".main table tr.blue td { background-color:#F4FAFF; }\r\n"
    ".main table tr.dark td { background-color:#f0f0f0; color:#333; font-weight:bold; text-align:center; }\r\n"
    ".rd { color:#e61010; }\r\n"
    ".video { position: relative;}\r\n"
    ".video a {display:inline-block;position:relative;}\r\n"
    ".play { position:absolute;width:24px;height:24px;top:50%;left:50%; margin:-12px 0 0 -12px;}\r\n"
    "hr {height: 1px; border: 0; border-bottom: 1px solid #eee; display: block; margin-bottom: 20px;}\r\n"
    ".main table tr td p { font-size:14px; }\r\n"
    ".main table tr.rd td p { font-size:14px; color:#e61010; }\r\n"
    ".bt { text-align: center; vertical-align: middle; height: 50px; }\r\n"
    ".bt p {line-height: 50px; font-weight: bold;}\r\n",
    pagetext::LogoRule,
    ".pic { max-width:250px; }\r\n"
    "</style>\r\n"
    "</head>\r\n"
    "<body>\r\n"
    "<table id=\"wrap\" cellspacing=0 cellpadding=0>\r\n"
    "<tr>\r\n"
    "<td>\r\n"
    "<div id=\"top\">\r\n"
    "<h1>",
});

// The div has class as its only attribute, which is how ParserNotes finds the table. The dark row
// is the one readNoteRows drops as the header, and the reader takes the cells in this column
// order.
const char* const NotesHeadAfterHeading = "</h1>\r\n"
                                          "</div>\r\n"
                                          "<div class=\"main\">\r\n"
                                          "<table border=0 cellspacing=0 cellpadding=0>\r\n"
                                          "<tr class=\"dark\">\r\n"
                                          "<td width=\"16%\">Title</td>\r\n"
                                          "<td width=\"12%\">Date Created</td>\r\n"
                                          "<td width=\"12%\">Date Modified</td>\r\n"
                                          "<td>Notes</td>\r\n"
                                          "</tr>\r\n";

// Closes, from the inside out, what the head left open: the note table and its div, then, after
// the footer, the cell, row and table of the outer frame.
const std::string NotesTail = pagetext::joined({
    "</table>\r\n"
    "</div>\r\n",
    pagetext::Footer,
    "</td>\r\n"
    "</tr>\r\n"
    "</table>\r\n"
    "</body>\r\n"
    "</html>",
});

// rowNumber only picks the shading: counting starts at 0, so the first and third notes are blue
// and the second is plain.
std::string noteRow(const Notes_NoteRecord& note, int rowNumber)
{
    int64_t created = note.created;
    int64_t modified = note.modified;
    std::string row = rowNumber % 2 == 0 ? "<tr class=\"blue\">\r\n" : "<tr> \r\n";
    row += "<td>" + toHtmlText(note.title, true) + "</td>\r\n";
    row += "<td>" + timeToText(created) + "</td>\r\n";
    row += "<td>" + timeToText(modified) + "</td>\r\n";
    row += "<td>" + toHtmlText(note.content, true) + "</td>\r\n";
    row += "</tr>";
    return row;
}

// A date cell: the time it names, or the current time when the text is too
// short to name one.
int64_t cellTime(const std::string& text)
{
    // The length is taken after conversion, so it does not count UTF-8 bytes. A missing cell
    // arrives as "" with length 0 and gets the current time.
    return utf8ToWString(text).size() < 19 ? textToTime(std::string()) : textToTime(text);
}

// The text of a content cell: its own text, or else the texts of the
// elements in it (one level down), joined.
std::string contentText(const GumboNode* cell)
{
    std::string text = elementText(cell, TextPick::All);
    // A cell holding only two paragraphs, "a" and "b", gives "ab", with nothing put between them.
    if (text.empty())
        forEachChildElement(cell, [&](const GumboNode* child) { text += elementText(child, TextPick::All); });
    return text;
}

// The rows after the first (the header) of a note table's body.
void readNoteRows(const GumboNode* body, NoteMap& notes)
{
    // Lives for one call, so the first row of each table body handed in is dropped, whatever it
    // holds.
    bool headerSeen = false;
    forEachChildElement(body, [&](const GumboNode* row) {
        if (!isElement(row, GUMBO_TAG_TR))
            return;
        if (!headerSeen) {
            headerSeen = true;
            return;
        }
        std::vector<const GumboNode*> cells;
        forEachChildElement(row, [&](const GumboNode* cell) {
            if (isElement(cell, GUMBO_TAG_TD))
                cells.push_back(cell);
        });
        if (cells.empty())
            return;
        Notes_NoteRecord note;
        // No id is read from the page, so the new record takes its id text from its own uid before
        // it is inserted.
        note.setIdTextFromUid();
        note.title = utf8ToWString(elementText(cells[0], TextPick::All));
        // Cells past the end of a short row count as empty: a row with a title alone gets the
        // current time for both dates and no content.
        note.created = cellTime(cells.size() > 1 ? elementText(cells[1], TextPick::All) : std::string());
        note.modified = cellTime(cells.size() > 2 ? elementText(cells[2], TextPick::All) : std::string());
        if (cells.size() > 3)
            note.content = utf8ToWString(contentText(cells[3]));
        insertRecord(notes, note);
    });
}

} // namespace

CKvNotesParser::CKvNotesParser() : CKvIOSInfoParser("Notes")
{
}

std::string CKvNotesParser::getHtmlHead(const std::string& heading) const
{
    return NotesHead + heading + NotesHeadAfterHeading;
}

std::string CKvNotesParser::getHtmlTail() const
{
    return NotesTail;
}

uint32_t CKvNotesParser::ParserNotes(const std::wstring& path, NoteMap& notes, TaskProgressBlock* progress)
{
    HtmlPage page;
    page.load(wStringToMultiByte(path), MaxExportPageBytes);
    return ParserNotes(path, page, notes, progress);
}

uint32_t CKvNotesParser::ParserNotes(const std::wstring& path, HtmlPage& page, NoteMap& notes,
                                     TaskProgressBlock* progress)
{
    CKvEventLockGuard guard(m_lock);
    // Set under the lock, because the stop callback given to the parse and the walk below both
    // read it.
    m_progress = progress;
    uint32_t status = 0;
    if (!page.loaded()) {
        status = NotesUnreadable;
    } else {
        const GumboNode* root = page.root(HtmlDocument::Length::UpToZero, [this] { return isTaskRunning(m_progress); });
        if (root && titleContains(root, sectionKeyword()) && namesProduct(page.text())) {
            walkElements(root, [&](const GumboNode* element) {
                if (!isTaskRunning(m_progress))
                    return Walk::Stop;
                if (isElement(element, GUMBO_TAG_DIV) && soleAttribute(element, "class")) {
                    forEachChildElement(element, [&](const GumboNode* table) {
                        if (!isElement(table, GUMBO_TAG_TABLE))
                            return;
                        // The export writes its rows straight into the table, but HTML5 parsing
                        // puts a tbody around them, so the rows are looked for there.
                        forEachChildElement(table, [&](const GumboNode* body) {
                            if (isElement(body, GUMBO_TAG_TBODY))
                                readNoteRows(body, notes);
                        });
                    });
                }
                return Walk::Descend;
            });
        }
        // Judged on the whole map, so records from before the call also make the status 0, as does
        // a stopped walk that had already read a note.
        if (notes.empty())
            status = NotesNothingFound;
    }
    writeDetailLog(L"ParserNotes Para: %ls, eRet = %d, mapNoteCount = %d", path.c_str(), static_cast<int>(status),
                   static_cast<int>(notes.size()));
    return status;
}

uint32_t CKvNotesParser::ExportNotes(const std::wstring& folder, const std::wstring& title, const NoteMap& notes,
                                     TaskProgressBlock* progress)
{
    CKvEventLockGuard guard(m_lock);
    m_progress = progress;
    // Has to come before writeRecordPage, which is given no path of its own.
    prepareExportFolder(folder, "notes.html");
    int rowsWritten = 0;
    // The row callback returns a value for every note, so no note is left out for want of a row,
    // unlike a contact whose picture cannot be written. It advances rowsWritten as it builds each
    // row, which keeps the shading alternating.
    const uint32_t status = writeRecordPage(
        title, notes,
        {L"IOSInfoParser\\KvNotesParser", DT_Note, NotesHeadNotWritten, NotesStopped, NotesRowNotWritten,
         NotesTailNotWritten, NotesRowNotWritten},
        [&](const Notes_NoteRecord& note) { return std::optional<std::string>(noteRow(note, rowsWritten++)); },
        [](const Notes_NoteRecord& note) { return note.title; });
    writeDetailLog(L"ExportNotes Para: %ls/notes.html, eRet = %d, mapNoteCount = %d", folder.c_str(),
                   static_cast<int>(status), static_cast<int>(notes.size()));
    return status;
}
