#pragma once

// CKvNotesParser: a device's notes as one page, "notes.html", a table with
// one row per note (title, date created, date modified, content), and the
// reading of such pages back into note records.

#include "IOSInfoParser/IOSInfoParser.h"

enum NotesParserStatus : uint32_t
{
    NotesNothingFound = exportStatus(260, ExportNothingFound),
    NotesUnreadable = exportStatus(265, ExportReadFailed),
    NotesHeadNotWritten = exportStatus(446, ExportWriteFailed),
    NotesStopped = exportStatus(454, ExportStopped),
    NotesRowNotWritten = exportStatus(473, ExportWriteFailed),
    NotesTailNotWritten = exportStatus(489, ExportWriteFailed),
};

class CKvNotesParser : public CKvIOSInfoParser
{
public:
    CKvNotesParser();

    // Adds the notes of the page at path to notes (never emptied first).
    // 0, NotesUnreadable, or NotesNothingFound when notes is empty after.
    uint32_t ParserNotes(const std::wstring& path, NoteMap& notes, TaskProgressBlock* progress);
    // The same for the page already read from path (one that could not be
    // read is NotesUnreadable), parsing it only when it was not yet.
    uint32_t ParserNotes(const std::wstring& path, kvrecords::html::HtmlPage& page, NoteMap& notes,
                         TaskProgressBlock* progress);

    // Writes folder/notes.html (replacing an older page) with its Image
    // folder; title comes before "Notes" in the heading. 0 or the last
    // failure of NotesParserStatus.
    uint32_t ExportNotes(const std::wstring& folder, const std::wstring& title, const NoteMap& notes,
                         TaskProgressBlock* progress);

    std::string getHtmlHead(const std::string& heading) const override;
    std::string getHtmlTail() const override;

private:
    CKvEventLock m_lock;
};
