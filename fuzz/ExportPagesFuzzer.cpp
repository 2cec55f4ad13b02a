// Any bytes as a page beside an Image folder, read by the readers of the
// contacts, notes and bookmarks pages and by the recognition of exports.

#include "PageFolder.h"

#include "IOSInfoParser/KvBookmarkParser.h"
#include "IOSInfoParser/KvContactsParser.h"
#include "IOSInfoParser/KvHtmlInfoParser.h"
#include "IOSInfoParser/KvNotesParser.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzzpages::PageFolder folder;
    folder.write(data, size);
    const std::wstring page = utf8ToWString(folder.page.string());

    BookmarkFolderMap folders;
    BookmarkMap bookmarks;
    CKvBookmarkParser().ParserBookmark(page, folders, bookmarks, nullptr);
    ContactMaps contacts;
    CKvContactsParser().ParserContacts(page, contacts, nullptr);
    NoteMap notes;
    CKvNotesParser().ParserNotes(page, notes, nullptr);

    int quickType = -1;
    CKvHtmlInfoParser().ParseHtml(page, &quickType);
    int type = -1;
    int count = -1;
    if (CKvHtmlInfoParser().ParseHtml(page, &type, &count) && count <= 0)
        std::abort(); // a page taken by the full form holds items
    return 0;
}
