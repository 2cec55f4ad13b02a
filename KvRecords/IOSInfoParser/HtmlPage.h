#pragma once

// A page of the PC as the readers take it: read once (only a regular file,
// opened without blocking, bounded in size), turned into UTF-8 from the
// character set it declares, and parsed at most once for each length the
// readers ask for. A page without zero bytes, as every page the program
// writes, is parsed once for both lengths, so trying every reader on one
// page costs one parse.

#include "IOSInfoParser/HtmlDocument.h"

#include <cstddef>
#include <functional>
#include <string>

namespace kvrecords::html {

class HtmlPage
{
public:
    // Reads the file at path (UTF-8); false when it is no regular file,
    // cannot be read, is larger than maxBytes or declares a character set
    // this system cannot read.
    bool load(const std::string& path, std::size_t maxBytes);
    // The same for a file already open for reading (the descriptor stays
    // open; it is read from where it stands).
    bool load(int fd, std::size_t maxBytes);
    bool loaded() const { return m_loaded; }
    // The page as UTF-8.
    const std::string& text() const { return m_text; }

    // The page's html element, parsed on the first call for the length;
    // null when the page is not loaded, is refused (HtmlDocument) or the
    // parse was stopped through keepGoing.
    const GumboNode* root(HtmlDocument::Length length, const std::function<bool()>& keepGoing = {});

private:
    // Takes the text read (read: whether the read succeeded).
    bool take(bool read, std::string text);

    struct Parse
    {
        bool done = false;
        HtmlDocument document;
    };

    std::string m_text;
    bool m_loaded = false;
    bool m_holdsZero = false;
    Parse m_full;
    Parse m_upToZero;
};

} // namespace kvrecords::html
