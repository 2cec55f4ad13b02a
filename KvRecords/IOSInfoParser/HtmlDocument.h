#pragma once

// A parsed HTML page (gumbo-parser) and the reading rules that the bookmark,
// contact and note readers share.
//
// Pages come from anywhere on the PC, so a parse is guarded: a page nesting
// its elements deeper than MaxPageDepth, carrying more than
// MaxTagAttributes attributes on one tag, whose tags meet more open
// elements than MaxParseWork in all, or making more than MaxPageNodes
// elements and comments, is refused before gumbo sees it (gumbo spends time
// in proportion to depth, to elements and to attributes squared), and
// gumbo's memory is capped at a budget that grows with the page's size
// (some constructs make gumbo build far more elements than the page holds).
// The depth is counted as the parser nests: "/>" closes only the void
// elements, which open nothing anyway; a self-closed <div/> stays open.
// A refused page has no tree; the readers treat it as holding no records.

#include <gumbo.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvrecords::html {

constexpr std::size_t MaxPageDepth = 128;
constexpr std::size_t MaxTagAttributes = 256;
// The parser's work on the open elements: each tag costs the elements open
// at it. The program's own pages of the largest size take a tenth of it.
constexpr std::size_t MaxParseWork = std::size_t{1} << 27;
// Elements and comments of a page: gumbo's time grows with them. The
// program's own pages of the largest size have up to about 600,000.
constexpr std::size_t MaxPageNodes = std::size_t{1} << 20;

// Gumbo's memory for a page of the given size and element count: the
// program's own pages take about 15 times their size; pages of many small
// elements take up to about 400 bytes per element with its text.
std::size_t parseBudget(std::size_t pageBytes, std::size_t pageNodes);

// What a page costs the parser, counted on its raw text the way an HTML
// parser nests elements, piece by piece as a writer adds to it (each piece
// made of whole tags): the open elements, the work and the elements and
// comments made so far.
class ParseCost
{
public:
    // Adds the next piece of the page; false once the page passes
    // MaxPageDepth, MaxTagAttributes, MaxParseWork or MaxPageNodes (and
    // from then on).
    bool add(std::string_view text);
    bool within() const { return m_within; }
    std::size_t nodes() const { return m_nodes; }

private:
    std::vector<std::string> m_open;
    std::size_t m_work = 0;
    std::size_t m_nodes = 0;
    bool m_within = true;
};

// Whether the page stays within MaxPageDepth, MaxTagAttributes,
// MaxParseWork and MaxPageNodes (ParseCost of the whole page). nodes, when
// given, receives the elements and comments counted.
bool withinParseLimits(std::string_view page, std::size_t* nodes = nullptr);

class HtmlDocument
{
public:
    enum class Length
    {
        Full, // the whole text, zero bytes included
        UpToZero, // the text up to its first zero byte
    };

    HtmlDocument();
    ~HtmlDocument();
    HtmlDocument(const HtmlDocument&) = delete;
    HtmlDocument& operator=(const HtmlDocument&) = delete;

    // False, with no tree, when the page is refused or gumbo gives nothing.
    // keepGoing, when given, is asked now and then during the parse; the
    // parse ends without a tree once it answers false.
    bool parse(const std::string& page, Length length, std::function<bool()> keepGoing = {});
    // The html element; null before a successful parse.
    const GumboNode* root() const;

private:
    struct Arena;
    std::unique_ptr<Arena> m_arena;
    GumboOutput* m_output = nullptr;
};

bool isElement(const GumboNode* node, GumboTag tag);

// The text of an element: its direct text children (whitespace-only
// nodes, comments and child elements do not count), UTF-8 with the
// character references resolved.
enum class TextPick
{
    First,
    Last,
    All
};
std::string elementText(const GumboNode* element, TextPick pick);

// The value of the element's attribute when it is the element's only
// attribute (the name compared without regard to case); null otherwise.
const char* soleAttribute(const GumboNode* element, const char* name);
bool soleAttributeEquals(const GumboNode* element, const char* name, std::string_view value);
// Whether the element carries the attribute (names as gumbo keeps them, in
// lower case), among any others.
bool hasAttribute(const GumboNode* element, const char* name);

// What a visit of walkElements asks for next.
enum class Walk
{
    Descend,
    Skip,
    Stop
};

// Visits from and the elements below it depth-first in document order;
// visit(element) returns a Walk. Uses no recursion.
template <typename Visit>
void walkElements(const GumboNode* from, Visit&& visit)
{
    std::vector<const GumboNode*> pending{from};
    while (!pending.empty()) {
        const GumboNode* node = pending.back();
        pending.pop_back();
        if (!node || node->type != GUMBO_NODE_ELEMENT)
            continue;
        const Walk next = visit(node);
        if (next == Walk::Stop)
            return;
        if (next == Walk::Skip)
            continue;
        const GumboVector& children = node->v.element.children;
        for (unsigned i = children.length; i-- > 0;)
            pending.push_back(static_cast<const GumboNode*>(children.data[i]));
    }
}

// The first element at or below from, in document order, for which
// match(element) holds; null when none.
template <typename Match>
const GumboNode* findElement(const GumboNode* from, Match&& match)
{
    const GumboNode* found = nullptr;
    walkElements(from, [&](const GumboNode* element) {
        if (!match(element))
            return Walk::Descend;
        found = element;
        return Walk::Stop;
    });
    return found;
}

// The element children of an element, in order.
template <typename Visit>
void forEachChildElement(const GumboNode* element, Visit&& visit)
{
    const GumboVector& children = element->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(children.data[i]);
        if (child->type == GUMBO_NODE_ELEMENT)
            visit(child);
    }
}

// Whether the text of the first title element holds keyword (with several
// text nodes, the last decides).
bool titleContains(const GumboNode* root, std::string_view keyword);

// The footer product names of the program and of its sibling product.
constexpr std::string_view ProductName = "Korvane Tessarin";
constexpr std::string_view SiblingProductName = "Korvane Lumbrell";
// Whether the raw page names either product anywhere.
bool namesProduct(std::string_view page);

} // namespace kvrecords::html
