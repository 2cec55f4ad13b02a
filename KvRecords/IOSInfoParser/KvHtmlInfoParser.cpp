/*
 * Recognises a file as a bookmark, contact or note page by asking the three page parsers in that
 * fixed order, the first match winning. Three depths of test share this pattern: the title in the
 * file's first bytes, the whole text, and a full read that also counts records. A type of -1
 * stands for no match throughout, and both ParseHtml forms turn it into false without touching the
 * caller's variables.
 */
#include "IOSInfoParser/KvHtmlInfoParser.h"

#include "IOSInfoParser/HtmlPage.h"
#include "IOSInfoParser/KvBookmarkParser.h"
#include "IOSInfoParser/KvContactsParser.h"
#include "IOSInfoParser/KvNotesParser.h"
#include "LogClient.h"

#include <cwctype>

using kvrecords::html::HtmlPage;

namespace {

struct PageCount
{
    // Stays -1 when no reader succeeds, which ParseHtml takes as no match; items means something
    // only otherwise.
    int dataType = -1;
    int items = 0;
};

// Each reader in turn on the one page; the records of one are gone before
// the next runs.
PageCount countPage(const std::wstring& path, HtmlPage& page)
{
    {
        BookmarkFolderMap folders;
        BookmarkMap bookmarks;
        // Folders and bookmarks both count, so 2 folders and 5 bookmarks give 7.
        if (CKvBookmarkParser().ParserBookmark(path, page, folders, bookmarks, nullptr) == 0)
            return {DT_SafariBookmark, static_cast<int>(folders.size() + bookmarks.size())};
    }
    {
        // Must start empty: ParserContacts adds to the maps it is given and reports nothing found
        // only when contacts is empty afterwards, so leftovers would pass for a match.
        ContactMaps maps;
        if (CKvContactsParser().ParserContacts(path, page, maps, nullptr, ContactPhotos::Skip) == 0)
            return {DT_Contact, static_cast<int>(maps.contacts.size())};
    }
    NoteMap notes;
    if (CKvNotesParser().ParserNotes(path, page, notes, nullptr) == 0)
        return {DT_Note, static_cast<int>(notes.size())};
    return {};
}

} // namespace

bool CKvHtmlInfoParser::isHtmlFileName(const std::wstring& path)
{
    if (path.empty())
        return false;
    const std::size_t dot = path.rfind(L'.');
    // Only the last dot counts: "a.html.txt" gives "txt" and is refused, while "Notes.HTML" gives
    // "HTML", lowered below to "html".
    std::wstring extension = dot == std::wstring::npos ? path : path.substr(dot + 1);
    for (wchar_t& c : extension)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return extension == L"html" || extension == L"htm";
}

int CKvHtmlInfoParser::titledDataType(const std::wstring& path)
{
    std::string beginning;
    // The name is tested first, so a file with another extension is not even opened.
    if (!isHtmlFileName(path) || !readFileStart(wStringToMultiByte(path), beginning, TitleSearchBytes))
        return -1;
    if (CKvBookmarkParser().titleNamesSection(beginning))
        return DT_SafariBookmark;
    if (CKvContactsParser().titleNamesSection(beginning))
        return DT_Contact;
    if (CKvNotesParser().titleNamesSection(beginning))
        return DT_Note;
    return -1;
}

int CKvHtmlInfoParser::dataTypeOfText(std::string_view page)
{
    if (CKvBookmarkParser().canParseText(page))
        return DT_SafariBookmark;
    if (CKvContactsParser().canParseText(page))
        return DT_Contact;
    if (CKvNotesParser().canParseText(page))
        return DT_Note;
    return -1;
}

bool CKvHtmlInfoParser::ParseHtml(const std::wstring& path, int* dataType)
{
    CKvEventLockGuard guard(m_lock);
    HtmlPage page;
    const int type = isHtmlFileName(path) && page.load(wStringToMultiByte(path), MaxExportPageBytes)
                         ? dataTypeOfText(page.text())
                         : -1;
    const bool found = type >= 0;
    if (found && dataType)
        *dataType = type;
    writeDetailLog(L"ParseHtml Para: %ls, bRet = %d, eDataType = %d", path.c_str(), found ? 1 : 0,
                   dataType ? *dataType : -1);
    return found;
}

bool CKvHtmlInfoParser::ParseHtml(const std::wstring& path, int* dataType, int* count)
{
    CKvEventLockGuard guard(m_lock);
    PageCount counted;
    if (isHtmlFileName(path)) {
        HtmlPage page;
        // The result is not tested here because the page keeps it: ParserNotes, for one, asks
        // page.loaded() and returns NotesUnreadable.
        page.load(wStringToMultiByte(path), MaxExportPageBytes);
        counted = countPage(path, page);
    }
    const bool found = counted.dataType >= 0;
    if (found) {
        if (dataType)
            *dataType = counted.dataType;
        if (count)
            *count = counted.items;
    }
    writeDetailLog(L"ParseHtml Para: %ls, bRet = %d, eDataType = %d, Count = %d", path.c_str(), found ? 1 : 0,
                   dataType ? *dataType : -1, count ? *count : 0);
    return found;
}
