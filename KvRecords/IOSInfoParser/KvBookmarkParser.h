#pragma once

// CKvBookmarkParser: a device's browser bookmarks as one bookmark list page,
// "safari_bookmark.html", folders holding their bookmarks, and the reading
// of such pages (and of the sibling product's) back into folder and bookmark
// records.

#include "IOSInfoParser/IOSInfoParser.h"

enum BookmarkParserStatus : uint32_t
{
    BookmarksNothingFound = exportStatus(0x117, ExportNothingFound),
    BookmarksUnreadable = exportStatus(0x11C, ExportReadFailed),
    BookmarksHeadNotWritten = exportStatus(0x175, ExportWriteFailed),
    BookmarksBodyNotWritten = exportStatus(0x184, ExportWriteFailed),
    BookmarksStopped = exportStatus(0x21A, ExportStopped),
};

class CKvBookmarkParser : public CKvIOSInfoParser
{
public:
    CKvBookmarkParser();

    // Adds the folders and bookmarks of the page at path to the maps (never
    // emptied first); a record's parents name its folder. Pages of the
    // sibling product give bookmarks only. A page of a series read after the
    // one before it into the same maps adds to the folders that page left
    // open. 0, BookmarksUnreadable, or
    // BookmarksNothingFound when both maps are empty after.
    uint32_t ParserBookmark(const std::wstring& path, BookmarkFolderMap& folders, BookmarkMap& bookmarks,
                            TaskProgressBlock* progress);
    // The same for the page already read from path (one that could not be
    // read is BookmarksUnreadable), parsing it only when it was not yet.
    uint32_t ParserBookmark(const std::wstring& path, kvrecords::html::HtmlPage& page, BookmarkFolderMap& folders,
                            BookmarkMap& bookmarks, TaskProgressBlock* progress);

    // Writes folder/safari_bookmark.html (replacing an older page) with its
    // Image folder, continued on further pages of its series inside the
    // folders open at a page's end; title comes before "Bookmarks" in the heading. Within
    // every folder its subfolders come before its bookmarks, each in map
    // order. A folder whose parent is not among the folders (or which is
    // caught in a loop of parents) is written at the top. A folder nested
    // deeper than a page may hold (MaxPageDepth), or an entry too large for
    // a page, is left out with what it holds and reported failed; the rest
    // is written. 0 or a failure of BookmarkParserStatus; when the pages
    // cannot be written every record is reported failed.
    uint32_t ExportBookmark(const std::wstring& folder, const std::wstring& title, const BookmarkFolderMap& folders,
                            const BookmarkMap& bookmarks, TaskProgressBlock* progress);

    std::string getHtmlHead(const std::string& heading) const override;
    std::string getHtmlTail() const override;

private:
    class PageReader;

    uint32_t writeBookmarkFile(const std::wstring& title, const BookmarkFolderMap& folders,
                               const BookmarkMap& bookmarks);
    void reportFailedItems(const BookmarkFolderMap& folders, const BookmarkMap& bookmarks, uint32_t status);
    // Reports failed the entries of uids leftOut.
    void reportLeftOut(const BookmarkFolderMap& folders, const BookmarkMap& bookmarks,
                       const std::vector<CKvID>& leftOut, uint32_t status);

    CKvEventLock m_lock;
    // The folder last made or continued at each depth of the page read last.
    std::vector<std::wstring> m_openFolders;
};
