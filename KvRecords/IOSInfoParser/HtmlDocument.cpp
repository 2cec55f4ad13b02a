#include "IOSInfoParser/HtmlDocument.h"

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <strings.h>
#include <sys/mman.h>

namespace kvrecords::html {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Tags that never hold other elements, and tags whose element a parser
// closes by itself when a sibling starts (or ignores outside a table):
// neither makes a page deeper.
bool opensNoLevel(std::string_view name)
{
    return isOneOf(name, {"area",   "base",  "basefont", "bgsound",  "br",      "col",  "embed", "frame",
                          "hr",     "image", "img",      "input",    "keygen",  "link", "meta",  "param",
                          "source", "track", "wbr",      "p",        "option",  "tr",   "td",    "th",
                          "tbody",  "thead", "tfoot",    "colgroup", "caption", "html", "head",  "body"});
}

// Elements that a parser passes over when it looks for an open list item
// to close. Any other element stops the search (the list item then nests),
// so a name missing here only makes the depth found larger.
bool passedOverByListItems(std::string_view name)
{
    return isOneOf(name, {"address", "div",  "a",      "abbr",   "b",   "bdi",   "bdo",  "big",  "cite", "code", "data",
                          "dfn",     "em",   "font",   "i",      "kbd", "label", "mark", "nobr", "q",    "s",    "samp",
                          "small",   "span", "strike", "strong", "sub", "sup",   "time", "tt",   "u",    "var"});
}

// A list item (li, or dt and dd) closes the open item of its kind unless
// another kind of element lies between.
void closeOpenListItem(std::vector<std::string>& open, std::string_view name)
{
    const bool definition = name == "dt" || name == "dd";
    for (std::size_t i = open.size(); i-- > 0;) {
        const std::string& node = open[i];
        if (definition ? (node == "dt" || node == "dd") : node == "li") {
            open.resize(i);
            return;
        }
        if (!passedOverByListItems(node))
            return;
    }
}

} // namespace

std::size_t parseBudget(std::size_t pageBytes, std::size_t pageNodes)
{
    constexpr std::size_t BytesPerNode = 512;
    return (std::size_t{32} << 20) + std::max(20 * pageBytes, BytesPerNode * pageNodes);
}

// Reads the page as a tokenizer would, keeping the open elements on a
// stack. It never closes more than a parser would: an end tag closes only
// the element on top when that element has its name. So the depth found
// is never below the depth a parser builds, apart from elements a parser
// adds by itself, of which there are at most a few per level.
bool ParseCost::add(std::string_view page)
{
    if (!m_within)
        return false;
    m_within = false;
    std::string name;
    std::size_t i = 0;
    const std::size_t n = page.size();
    while (i < n) {
        const std::size_t lt = page.find('<', i);
        if (lt == std::string_view::npos)
            break;
        std::size_t j = lt + 1;
        if (j < n && (page[j] == '!' || page[j] == '?')) {
            // Comments and declarations: a parser ends them at this '>' or
            // later, with a node of their own.
            if (++m_nodes > MaxPageNodes)
                return false;
            const std::size_t gt = page.find('>', j);
            i = gt == std::string_view::npos ? n : gt + 1;
            continue;
        }
        const bool endTag = j < n && page[j] == '/';
        if (endTag)
            ++j;
        if (j >= n || !isAsciiLetter(page[j])) {
            i = lt + 1;
            continue;
        }
        name.clear();
        for (; j < n && !isSpace(page[j]) && page[j] != '/' && page[j] != '>'; ++j)
            name.push_back(static_cast<char>(page[j] >= 'A' && page[j] <= 'Z' ? page[j] - 'A' + 'a' : page[j]));
        // Attributes up to the closing '>'; a quote opens a value only after '='.
        std::size_t attributes = 0;
        bool inToken = false;
        bool afterEquals = false;
        char quote = 0;
        for (; j < n; ++j) {
            const char c = page[j];
            if (quote) {
                if (c == quote)
                    quote = 0;
                continue;
            }
            if (c == '>')
                break;
            if ((c == '"' || c == '\'') && afterEquals) {
                quote = c;
                afterEquals = false;
                continue;
            }
            if (c == '=') {
                afterEquals = true;
                continue;
            }
            if (isSpace(c) || c == '/') {
                inToken = false;
                continue;
            }
            afterEquals = false;
            if (!inToken) {
                inToken = true;
                if (++attributes > MaxTagAttributes)
                    return false;
            }
        }
        i = j + 1;
        // A parser looks through the open elements for most tags, and
        // makes an element of every start tag.
        m_work += m_open.size() + 1;
        m_nodes += endTag ? 0 : 1;
        if (m_work > MaxParseWork || m_nodes > MaxPageNodes)
            return false;
        // "/>" closes nothing: a parser ignores it on every tag but the void
        // ones, which open no level anyway.
        if (endTag) {
            if (!m_open.empty() && m_open.back() == name)
                m_open.pop_back();
        } else if (!opensNoLevel(name)) {
            if (name == "li" || name == "dt" || name == "dd")
                closeOpenListItem(m_open, name);
            m_open.push_back(name);
            if (m_open.size() > MaxPageDepth)
                return false;
        }
    }
    m_within = true;
    return true;
}

bool withinParseLimits(std::string_view page, std::size_t* counted)
{
    ParseCost cost;
    if (!cost.add(page))
        return false;
    if (counted)
        *counted = cost.nodes();
    return true;
}

// Gumbo's memory, freed whole with the parse (also one given up half-way).
// Gumbo makes millions of small blocks and frees many of them again; these
// come from large chunks with a free list per size (16-byte steps), which
// keeps each allocation constant-time however gumbo interleaves them. Larger
// blocks are linked into a list. Every block is preceded by a tag with its
// size. A request beyond the budget (chunks and large blocks together), or
// a keepGoing that answers false, leaves the parse at once through longjmp;
// gumbo keeps no state outside the blocks, so nothing of it is touched
// again.
struct HtmlDocument::Arena
{
    struct alignas(16) Tag
    {
        std::size_t size; // of the block after the tag
        std::size_t large; // nonzero for a linked large block
    };
    struct alignas(16) Large
    {
        Large* prev;
        Large* next;
    };
    struct alignas(16) Chunk
    {
        Chunk* next;
    };

    static constexpr std::size_t Step = 16;
    static constexpr std::size_t LargestSmall = 1024;
    // A huge page where the system gives them: a few page faults instead of
    // hundreds per chunk.
    static constexpr std::size_t ChunkBytes = std::size_t{2} << 20;

    std::size_t used = 0;
    std::size_t budget = 0;
    Large* larges = nullptr;
    Chunk* chunks = nullptr;
    char* bump = nullptr; // free space of the newest chunk
    char* bumpEnd = nullptr;
    void* freeSmall[LargestSmall / Step + 1] = {};
    std::jmp_buf* escape = nullptr;
    GumboOptions options = kGumboDefaultOptions;
    // Asked every KeepGoingInterval blocks whether the parse goes on.
    std::function<bool()> keepGoing;
    unsigned untilAsked = 0;
    static constexpr unsigned KeepGoingInterval = 4096;

    Arena()
    {
        options.allocator = &Arena::allocate;
        options.deallocator = &Arena::deallocate;
        options.userdata = this;
        options.max_errors = 0; // errors are not read; each one copies the open elements
    }

    ~Arena() { freeAll(); }

    void freeAll()
    {
        while (larges) {
            Large* next = larges->next;
            std::free(larges);
            larges = next;
        }
        while (chunks) {
            Chunk* next = chunks->next;
            std::free(chunks);
            chunks = next;
        }
        bump = bumpEnd = nullptr;
        std::fill(std::begin(freeSmall), std::end(freeSmall), nullptr);
        used = 0;
    }

    [[noreturn]] void giveUp() { std::longjmp(*escape, 1); }

    void charge(std::size_t bytes)
    {
        if (bytes > budget - used)
            giveUp();
        used += bytes;
    }

    void* allocateSmall(std::size_t size)
    {
        const std::size_t steps = std::max<std::size_t>(1, (size + Step - 1) / Step);
        if (void* reused = freeSmall[steps]) {
            freeSmall[steps] = *static_cast<void**>(reused);
            return reused;
        }
        const std::size_t bytes = sizeof(Tag) + steps * Step;
        if (static_cast<std::size_t>(bumpEnd - bump) < bytes) {
            charge(ChunkBytes);
            auto* chunk = static_cast<Chunk*>(std::aligned_alloc(ChunkBytes, ChunkBytes));
            if (!chunk)
                giveUp();
            ::madvise(chunk, ChunkBytes, MADV_HUGEPAGE);
            chunk->next = chunks;
            chunks = chunk;
            bump = reinterpret_cast<char*>(chunk + 1);
            bumpEnd = reinterpret_cast<char*>(chunk) + ChunkBytes;
        }
        auto* tag = reinterpret_cast<Tag*>(bump);
        bump += bytes;
        *tag = Tag{steps * Step, 0};
        return tag + 1;
    }

    void* allocateLarge(std::size_t size)
    {
        charge(size);
        auto* large = static_cast<Large*>(std::malloc(sizeof(Large) + sizeof(Tag) + size));
        if (!large)
            giveUp();
        large->prev = nullptr;
        large->next = larges;
        if (larges)
            larges->prev = large;
        larges = large;
        auto* tag = reinterpret_cast<Tag*>(large + 1);
        *tag = Tag{size, 1};
        return tag + 1;
    }

    static void* allocate(void* userdata, std::size_t size)
    {
        auto* arena = static_cast<Arena*>(userdata);
        if (arena->keepGoing && arena->untilAsked-- == 0) {
            arena->untilAsked = KeepGoingInterval;
            if (!arena->keepGoing())
                arena->giveUp();
        }
        return size <= LargestSmall ? arena->allocateSmall(size) : arena->allocateLarge(size);
    }

    static void deallocate(void* userdata, void* block)
    {
        if (!block)
            return;
        auto* arena = static_cast<Arena*>(userdata);
        Tag* tag = static_cast<Tag*>(block) - 1;
        if (!tag->large) {
            // A small block waits for the next request of its size.
            void*& list = arena->freeSmall[tag->size / Step];
            *static_cast<void**>(block) = list;
            list = block;
            return;
        }
        Large* large = reinterpret_cast<Large*>(tag) - 1;
        if (large->prev)
            large->prev->next = large->next;
        else
            arena->larges = large->next;
        if (large->next)
            large->next->prev = large->prev;
        arena->used -= tag->size;
        std::free(large);
    }

    // No object with a destructor lives in this frame, so leaving it by
    // longjmp skips nothing.
    GumboOutput* parse(const char* text, std::size_t length)
    {
        std::jmp_buf jump;
        escape = &jump;
        if (setjmp(jump) != 0)
            return nullptr;
        return gumbo_parse_with_options(&options, text, length);
    }
};

HtmlDocument::HtmlDocument() : m_arena(std::make_unique<Arena>())
{
}

HtmlDocument::~HtmlDocument()
{
    if (m_output)
        gumbo_destroy_output(&m_arena->options, m_output);
}

bool HtmlDocument::parse(const std::string& page, Length length, std::function<bool()> keepGoing)
{
    if (m_output) {
        gumbo_destroy_output(&m_arena->options, m_output);
        m_output = nullptr;
    }
    m_arena->freeAll();
    const std::size_t bytes = length == Length::Full ? page.size() : std::strlen(page.c_str());
    std::size_t nodes = 0;
    if (!withinParseLimits(std::string_view(page.data(), bytes), &nodes))
        return false;
    m_arena->budget = parseBudget(bytes, nodes);
    m_arena->keepGoing = std::move(keepGoing);
    m_arena->untilAsked = 0;
    m_output = m_arena->parse(page.data(), bytes);
    if (!m_output)
        m_arena->freeAll();
    return m_output && m_output->root;
}

const GumboNode* HtmlDocument::root() const
{
    return m_output ? m_output->root : nullptr;
}

bool isElement(const GumboNode* node, GumboTag tag)
{
    return node && node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == tag;
}

std::string elementText(const GumboNode* element, TextPick pick)
{
    std::string text;
    if (!element || element->type != GUMBO_NODE_ELEMENT)
        return text;
    const GumboVector& children = element->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(children.data[i]);
        if (child->type != GUMBO_NODE_TEXT && child->type != GUMBO_NODE_CDATA)
            continue;
        if (pick != TextPick::All)
            text.clear();
        text += child->v.text.text;
        if (pick == TextPick::First)
            break;
    }
    return text;
}

const char* soleAttribute(const GumboNode* element, const char* name)
{
    if (!element || element->type != GUMBO_NODE_ELEMENT || element->v.element.attributes.length != 1)
        return nullptr;
    const auto* attribute = static_cast<const GumboAttribute*>(element->v.element.attributes.data[0]);
    return ::strcasecmp(attribute->name, name) == 0 ? attribute->value : nullptr;
}

bool soleAttributeEquals(const GumboNode* element, const char* name, std::string_view value)
{
    const char* actual = soleAttribute(element, name);
    return actual && value == actual;
}

bool hasAttribute(const GumboNode* element, const char* name)
{
    return element && element->type == GUMBO_NODE_ELEMENT
           && gumbo_get_attribute(&element->v.element.attributes, name) != nullptr;
}

bool titleContains(const GumboNode* root, std::string_view keyword)
{
    const GumboNode* title = findElement(root, [](const GumboNode* e) { return isElement(e, GUMBO_TAG_TITLE); });
    return title && elementText(title, TextPick::Last).find(keyword) != std::string::npos;
}

bool namesProduct(std::string_view page)
{
    return page.find(ProductName) != std::string_view::npos || page.find(SiblingProductName) != std::string_view::npos;
}

} // namespace kvrecords::html
