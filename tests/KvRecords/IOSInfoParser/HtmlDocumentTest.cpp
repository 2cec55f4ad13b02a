// Parsing pages from anywhere on the PC: the limits that keep a hostile page
// from taking the parser's time and memory, and the reading rules.

#include "IOSInfoParser/HtmlDocument.h"

#include "support/ExportPages.h"
#include "support/TestEnv.h"
#include "support/TimeBudget.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

using namespace kvrecords::html;

namespace {

std::string numbered(const char* before, std::size_t times, const char* after)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += before + std::to_string(i) + after;
    return out;
}

// The most memory the process has held so far.
long peakMemoryKiB()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

TEST(HtmlDocument, RefusesPagesThatWouldTakeTheParsersTimeOrMemory)
{
    struct Case
    {
        const char* what;
        std::string page;
        bool parsed;
    };
    const std::size_t deepest = MaxPageDepth;
    const Case cases[] = {
        {"nesting at the limit", exportpages::repeated("<div>", deepest), true},
        {"nesting beyond the limit", exportpages::repeated("<div>", deepest + 1), false},
        {"closed elements never add up", exportpages::repeated("<div><span>x</span></div>", 20000), true},
        {"list items end their open sibling",
         "<dl><p>" + exportpages::repeated("<dt><a href=x>y</a>\n<dd>z", 20000) + "<ul>"
             + exportpages::repeated("<li><span>x", 20000),
         true},
        {"list items of two kinds nest in each other", exportpages::repeated("<li><dd>", MaxPageDepth), false},
        {"cells and rows end their open siblings", "<table>" + exportpages::repeated("<tr><td>x<td>y<p>z", 20000),
         true},
        {"an end tag that closes nothing inside a table", exportpages::repeated("<div><table></div>", deepest / 2 + 1),
         false},
        {"void tags, self-closed or not", exportpages::repeated("<br><img src=x><hr/><br/>", 20000), true},
        // Many small rows make many small elements and texts for their bytes.
        {"a dense table of small rows",
         "<table>" + exportpages::repeated("<tr> <td>N1</td> <td></td> <td></td> <td>x</td></tr>\n", 100000)
             + "</table>",
         true},
        // A parser ignores "/>" on any other tag: the element stays open.
        {"self-closed divisions nest", exportpages::repeated("<div/>", deepest + 1), false},
        {"self-closed lists nest", exportpages::repeated("<dl/>", deepest + 1), false},
        {"self-closed spans nest", exportpages::repeated("<span/>", deepest + 1), false},
        // The scan ends a comment at its first '>', here the first tag's.
        {"tags inside comments still count", "<!--" + exportpages::repeated("<div>", deepest + 2) + "-->", false},
        {"attributes at the limit", "<a" + numbered(" a", MaxTagAttributes, "") + ">", true},
        {"attributes beyond the limit", "<a" + numbered(" a", MaxTagAttributes + 1, "") + ">", false},
        {"quoted '>' and spaces stay inside one value", "<a title=\"" + exportpages::repeated("> x ", 1000) + "\">",
         true},
        // Each "<p>x" makes the parser rebuild every open formatting
        // element: about 12 million elements from 100 kB.
        {"formatting elements rebuilt in every paragraph",
         "<p>" + numbered("<b id=", 120, ">") + exportpages::repeated("<p>x", 100000), false},
    };
    // Gumbo's work grows with the memory it takes, which stays within the
    // page's budget: no page makes the process's peak grow by more, with the
    // allocator's overhead (the time a parse takes is for the benchmarks).
    for (const Case& c : cases) {
        HtmlDocument document;
        const long peakBefore = peakMemoryKiB();
        EXPECT_EQ(document.parse(c.page, HtmlDocument::Length::Full), c.parsed) << c.what;
        EXPECT_EQ(document.root() != nullptr, c.parsed) << c.what;
        const auto grown = static_cast<std::size_t>(peakMemoryKiB() - peakBefore) * 1024;
        std::size_t nodes = 0;
        withinParseLimits(c.page, &nodes);
        const std::size_t cap = parseBudget(c.page.size(), nodes);
        EXPECT_LE(grown, 2 * cap * testsupport::sanitizerSlowdown()) << c.what;
    }
}

TEST(HtmlDocument, ParsesTheProgramsOwnPagesAndReadsTheirTexts)
{
    for (const char* name : {"contact.html", "notes.html", "safari_bookmark.html"}) {
        const std::string page = testsupport::readFileBytes(exportpages::goldenFolder() / name);
        ASSERT_FALSE(page.empty()) << name;
        HtmlDocument document;
        ASSERT_TRUE(document.parse(page, HtmlDocument::Length::Full)) << name;
        EXPECT_TRUE(namesProduct(page)) << name;
    }

    HtmlDocument document;
    ASSERT_TRUE(document.parse("<title>A</title><title>B</title><p class=x id=y>one<b>two</b>three &amp; <!--c--> </p>"
                               "<div CLASS=\"main\">m</div><h3>  </h3>",
                               HtmlDocument::Length::Full));
    EXPECT_TRUE(titleContains(document.root(), "A"));
    EXPECT_FALSE(titleContains(document.root(), "B")) << "only the first title counts";
    const GumboNode* p = findElement(document.root(), [](const GumboNode* e) { return isElement(e, GUMBO_TAG_P); });
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(elementText(p, TextPick::First), "one");
    EXPECT_EQ(elementText(p, TextPick::Last), "three & ") << "whitespace-only nodes and comments do not count";
    EXPECT_EQ(elementText(p, TextPick::All), "onethree & ");
    EXPECT_EQ(soleAttribute(p, "class"), nullptr) << "an element with two attributes matches no attribute test";
    const GumboNode* div = findElement(document.root(), [](const GumboNode* e) { return isElement(e, GUMBO_TAG_DIV); });
    EXPECT_TRUE(soleAttributeEquals(div, "class", "main")) << "names without regard to case";
    EXPECT_FALSE(soleAttributeEquals(div, "class", "Main")) << "values with case";
    const GumboNode* h3 = findElement(document.root(), [](const GumboNode* e) { return isElement(e, GUMBO_TAG_H3); });
    EXPECT_EQ(elementText(h3, TextPick::All), "");

    EXPECT_FALSE(document.parse("", HtmlDocument::Length::Full) && !document.root());
    EXPECT_TRUE(
        document.parse(std::string("<title>cut</title>\0<title>after</title>", 37), HtmlDocument::Length::UpToZero));
    EXPECT_TRUE(titleContains(document.root(), "cut"));
}
