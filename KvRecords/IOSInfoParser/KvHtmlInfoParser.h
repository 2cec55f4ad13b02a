#pragma once

// CKvHtmlInfoParser: whether a PC file is one of the program's own HTML
// exports (of bookmarks, contacts or notes, or the sibling product's), of
// which data category, and how many items it holds. The import side asks
// it for each file it is given; it tries the bookmark, contact and note
// pages in this order and keeps the first that matches.
//
// One object serves one file at a time; calls on one object wait for each
// other. Nothing of a call survives it.

#include "IOSInfoParser/TextHelpers.h"

#include <string>
#include <string_view>

class CKvHtmlInfoParser
{
public:
    // Quick form: decides on the file's text alone (the first title holds the
    // section keyword and the text names the product). On success writes
    // the data type (DT_SafariBookmark, DT_Contact or DT_Note) to *dataType;
    // on failure leaves it as it was.
    bool ParseHtml(const std::wstring& path, int* dataType);
    // The same decision on a page's text: DT_SafariBookmark, DT_Contact,
    // DT_Note, or -1.
    static int dataTypeOfText(std::string_view page);

    // Full form: reads the page's records; a page without any is not taken.
    // On success writes the data type and the number of items: folders plus
    // bookmarks, contacts (their phone numbers, addresses... not counted),
    // or notes. Pictures are not loaded. On failure writes nothing.
    bool ParseHtml(const std::wstring& path, int* dataType, int* count);

    // Whether the name ends in ".html" or ".htm", without regard to case.
    static bool isHtmlFileName(const std::wstring& path);

    // The data type (DT_SafariBookmark, DT_Contact or DT_Note) whose section
    // keyword the first title names, judged on the first TitleSearchBytes of
    // the file alone, so also for a page too large to be read; -1 when none
    // or the file cannot be read.
    static int titledDataType(const std::wstring& path);
    static constexpr std::size_t TitleSearchBytes = 64 * 1024;

private:
    CKvEventLock m_lock;
};
