#include "IOSInfoParser/HtmlPage.h"

#include "IOSInfoParser/PageCharset.h"
#include "IOSInfoParser/TextHelpers.h"

namespace kvrecords::html {

bool HtmlPage::load(const std::string& path, std::size_t maxBytes)
{
    m_full.done = false;
    m_upToZero.done = false;
    m_loaded = readFileText(path, m_text, maxBytes) && pageToUtf8(m_text);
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
        parse.done = true;
        parse.document.parse(m_text, length, keepGoing);
    }
    return parse.document.root();
}

} // namespace kvrecords::html
