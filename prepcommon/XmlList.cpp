/*
 * Loads an XML file into a property tree, with its size and element nesting bounded before Boost's
 * reader sees it. read() opens the file, accepts only a regular one and takes in its text; parse()
 * checks the size, lets DepthScan measure the nesting and then calls read_xml. Refusals and syntax
 * errors leave as xml_parser_error with the path or the caller's name for the text.
 */
#include "XmlList.h"

#include "FdIo.h"
#include "UniqueFd.h"

#include <boost/property_tree/xml_parser.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace xmllist {

namespace {

using boost::property_tree::xml_parser_error;

// The character classes of the reader (Boost's copy of RapidXml, parsed with
// comment nodes only), so that the count follows exactly the structure it
// will build.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isNameChar(char c)
{
    // The terminator is excluded, so a loop over name characters stops at the end of the text.
    return !isSpace(c) && c != '/' && c != '>' && c != '?' && c != '\0';
}

bool isAttributeNameChar(char c)
{
    return isNameChar(c) && c != '<' && c != '=' && c != '!';
}

// Walks the text as the reader does, without recursion; stops where the
// reader would stop with an error.
class DepthScan
{
public:
    DepthScan(const char* text, std::size_t limit) : m_t(text), m_limit(limit) { }

    // Returns the deepest level seen, but stops once it passes the limit: with a limit of 2,
    // <a><b><c><d> gives 3 and <d> is not visited.
    std::size_t run()
    {
        if (static_cast<unsigned char>(m_t[0]) == 0xEF && static_cast<unsigned char>(m_t[1]) == 0xBB
            && static_cast<unsigned char>(m_t[2]) == 0xBF)
            m_t += 3;
        while (m_deepest <= m_limit) {
            if (m_depth == 0) {
                skipSpace();
                if (*m_t != '<')
                    break; // the end, or text outside any element (an error)
                ++m_t;
                if (!node())
                    break;
            } else if (*m_t == '<' && m_t[1] == '/') {
                // The name is not compared with the opening one, so <a></b> also returns to depth
                // 0. This branch needs a depth above 0, so the decrement cannot wrap.
                m_t += 2;
                while (isNameChar(*m_t))
                    ++m_t;
                skipSpace();
                if (*m_t != '>')
                    break;
                ++m_t;
                --m_depth;
            } else if (*m_t == '<') {
                ++m_t;
                if (!node())
                    break;
            } else if (*m_t == '\0') {
                break;
            } else {
                while (*m_t != '<' && *m_t != '\0')
                    ++m_t;
            }
        }
        return m_deepest;
    }

private:
    void skipSpace()
    {
        while (isSpace(*m_t))
            ++m_t;
    }

    bool startsWith(const char* text) const { return std::strncmp(m_t, text, std::strlen(text)) == 0; }

    // Past the next `end`; false at the end of the text.
    bool skipPast(const char* end)
    {
        const char* found = std::strstr(m_t, end);
        if (!found)
            return false;
        m_t = found + std::strlen(end);
        return true;
    }

    // The node after '<'; false where the reader fails.
    bool node()
    {
        // Instructions, comments, CDATA and declarations are skipped whole, so a tag written
        // inside a comment adds no level.
        if (*m_t == '?') {
            ++m_t;
            return skipPast("?>"); // declaration or processing instruction
        }
        if (*m_t == '!') {
            if (startsWith("!--")) {
                m_t += 3;
                return skipPast("-->");
            }
            if (startsWith("![CDATA[")) {
                m_t += 8;
                return skipPast("]]>");
            }
            if (startsWith("!DOCTYPE") && isSpace(m_t[8])) {
                m_t += 9;
                return doctype();
            }
            ++m_t;
            return skipPast(">");
        }
        return element();
    }

    bool doctype()
    {
        while (*m_t != '>') {
            if (*m_t == '\0')
                return false;
            if (*m_t++ != '[')
                continue;
            // A ">" inside the brackets does not end the DOCTYPE: in [<!ELEMENT a ANY>]> only the
            // last one does. The loop's own step moves past the closing bracket.
            for (int brackets = 1; brackets > 0; ++m_t) {
                if (*m_t == '\0')
                    return false;
                brackets += *m_t == '[' ? 1 : *m_t == ']' ? -1 : 0;
            }
        }
        ++m_t;
        return true;
    }

    // An opening tag raises the depth until its closing tag. An empty element counts one level
    // without raising it, so <a><b/></a> has a depth of 2.
    bool element()
    {
        const char* name = m_t;
        while (isNameChar(*m_t))
            ++m_t;
        if (m_t == name)
            return false;
        skipSpace();
        while (isAttributeNameChar(*m_t)) {
            while (isAttributeNameChar(*m_t))
                ++m_t;
            skipSpace();
            if (*m_t != '=')
                return false;
            ++m_t;
            skipSpace();
            const char quote = *m_t;
            if (quote != '\'' && quote != '"')
                return false;
            ++m_t;
            // Only the quote that opened the value ends it, so a ">" or the other kind of quote
            // inside does not close the tag.
            while (*m_t != quote && *m_t != '\0')
                ++m_t;
            if (*m_t != quote)
                return false;
            ++m_t;
            skipSpace();
        }
        if (*m_t == '>') {
            ++m_t;
            m_deepest = std::max(m_deepest, ++m_depth);
            return true;
        }
        if (m_t[0] == '/' && m_t[1] == '>') {
            m_t += 2;
            m_deepest = std::max(m_deepest, m_depth + 1);
            return true;
        }
        return false;
    }

    const char* m_t;
    std::size_t m_limit;
    std::size_t m_depth = 0;
    std::size_t m_deepest = 0;
};

} // namespace

std::size_t elementDepth(const std::string& text, std::size_t limit)
{
    return DepthScan(text.c_str(), limit).run();
}

boost::property_tree::ptree parse(const std::string& text, const std::string& name)
{
    if (text.size() > MaxSize)
        throw xml_parser_error("larger than " + std::to_string(MaxSize >> 20) + " MiB", name, 0);
    // Must come before read_xml, which recurses for each level and could exhaust the stack on deep
    // input.
    if (elementDepth(text, MaxDepth) > MaxDepth)
        throw xml_parser_error("elements nested deeper than " + std::to_string(MaxDepth) + " levels", name, 0);
    std::istringstream in(text);
    boost::property_tree::ptree tree;
    try {
        boost::property_tree::read_xml(in, tree);
    } catch (const xml_parser_error& e) {
        // Thrown again because the reader was given only a stream and knows no name; message and
        // line are kept.
        throw xml_parser_error(e.message(), name, e.line());
    }
    return tree;
}

boost::property_tree::ptree read(const std::string& path)
{
    // O_NONBLOCK: a FIFO under the name is refused instead of waited for.
    const kvplatform::UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat st = {};
    // A failed open skips fstat, so errno belongs to the call that failed.
    if (!file || ::fstat(file.get(), &st) != 0)
        throw xml_parser_error(std::strerror(errno), path, 0);
    if (!S_ISREG(st.st_mode))
        throw xml_parser_error("not a regular file", path, 0);
    // An early refusal by the reported size; readToEnd gets the same bound, since the file can
    // grow after fstat.
    if (static_cast<std::size_t>(st.st_size) > MaxSize)
        throw xml_parser_error("larger than " + std::to_string(MaxSize >> 20) + " MiB", path, 0);
    std::string text;
    // Cleared so that a failure that leaves errno at 0 can be told from a read error and reported
    // as too large.
    errno = 0;
    if (!kvplatform::readToEnd(file.get(), text, MaxSize))
        throw xml_parser_error(errno ? std::strerror(errno) : "larger than " + std::to_string(MaxSize >> 20) + " MiB",
                               path, 0);
    return parse(text, path);
}

} // namespace xmllist
