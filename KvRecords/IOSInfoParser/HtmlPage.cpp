/*
 * Loads a page's text from a path or descriptor and parses it when a tree is first asked for. Both
 * loads end in take, which forgets the earlier parses, so root answers from the newest text.
 */
#include "IOSInfoParser/HtmlPage.h"

#include "IOSInfoParser/PageCharset.h"
#include "IOSInfoParser/TextHelpers.h"

namespace kvrecords::html {

bool HtmlPage::load(const std::string& path, std::size_t maxBytes)
{
    std::string text;
    const bool read = readFileText(path, text, maxBytes);
    return take(read, std::move(text));
}

bool HtmlPage::load(int fd, std::size_t maxBytes)
{
    std::string text;
    const bool read = readOpenFile(fd, text, maxBytes);
    return take(read, std::move(text));
}

bool HtmlPage::take(bool read, std::string text)
{
    m_full.done = false;
    m_upToZero.done = false;
    m_text = std::move(text);
    m_loaded = read && pageToUtf8(m_text);
    if (!m_loaded)
        m_text.clear();
    m_holdsZero = m_text.find('\0') != std::string::npos;
    return m_loaded;
}

const GumboNode* HtmlPage::root(HtmlDocument::Length length, const std::function<bool()>& keepGoing)
{
    if (!m_loaded)
        return nullptr;
    // Without a zero byte both lengths are the whole text.
    Parse& parse = length == HtmlDocument::Length::Full || !m_holdsZero ? m_full : m_upToZero;
    if (!parse.done) {
        // Marked before the parse, so a page that was refused or stopped through keepGoing is not
        // parsed again for this length; later calls return null until the next load.
        parse.done = true;
        parse.document.parse(m_text, length, keepGoing);
    }
    return parse.document.root();
}

} // namespace kvrecords::html
