#include "core/text/NoteText.h"

#include <gtest/gtest.h>

namespace {

TEST(NoteText, HtmlBodiesBecomePlainText)
{
    struct Case
    {
        const char* html;
        const char* text;
    };
    const Case cases[] = {
        {"<div>Hello</div><div><br></div><div>World</div>", "Hello\n\n\nWorld"},
        // What the editors write comes back unchanged, markup-like text included.
        {"Milk\nEggs <br> &nbsp;x", "Milk\nEggs <br> &nbsp;x"},
        {"", ""},
        {"<div>a&nbsp;b<br>c</div>", "a b\nc"},
        // Blanks, newlines and tabs after a block go; no newline after the last block.
        {"<div>one</div> \n\t<div>two</div>\n ", "one\ntwo"},
        {"intro<div>x</div>outro", "introx\noutro"},
        // Other tags and entities inside a block stay as they are.
        {"<div><b>bold</b> &amp;</div>", "<b>bold</b> &amp;"},
        // An unclosed block keeps its text, with the same replacements.
        {"<div>kept</div><div>tail&nbsp;end<br>x", "kept\ntail end\nx"},
        {"<div>only", "only"},
        // A closing tag outside any block is ordinary text, not a repeat of what came before.
        {"abc</div>def", "abc</div>def"},
        {"<div>a</div>b</div>", "a\nb</div>"},
        // Tags cut off at the end of the text are kept as text.
        {"x < y <d", "x < y <d"},
        {"<div>a</d", "a</d"},
        // A new block start inside a block begins the block again.
        {"<div>lost<div>kept</div>", "kept"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(noteHtmlToText(QString::fromUtf8(c.html)), QString::fromUtf8(c.text)) << c.html;
}

TEST(NoteText, ScannerHelpers)
{
    const QString text = QStringLiteral("ab \t\ncd");
    struct MatchCase
    {
        const char* pattern;
        int pos;
        bool match;
    };
    for (const MatchCase& c : {MatchCase{"ab", 0, true}, MatchCase{"b ", 1, true}, MatchCase{"ba", 0, false},
                               // A pattern running past the end matches on the characters there.
                               MatchCase{"cdef", 5, true}, MatchCase{"cx", 5, false}, MatchCase{"", 3, true},
                               MatchCase{"a", -1, false}, MatchCase{"d", 7, false}})
        EXPECT_EQ(matchAt(text, QLatin1String(c.pattern), c.pos), c.match) << c.pattern << " at " << c.pos;

    struct SkipCase
    {
        int pos;
        int result;
    };
    for (const SkipCase& c :
         {SkipCase{0, 0}, SkipCase{2, 5}, SkipCase{5, 5}, SkipCase{-3, -3}, SkipCase{7, 7}, SkipCase{9, 9}})
        EXPECT_EQ(skipBlanks(text, c.pos), c.result) << c.pos;
    EXPECT_EQ(skipBlanks(QStringLiteral("x  "), 1), 3);

    EXPECT_TRUE(isBlank(QLatin1Char(' ')));
    EXPECT_TRUE(isBlank(QLatin1Char('\n')));
    EXPECT_TRUE(isBlank(QLatin1Char('\t')));
    EXPECT_FALSE(isBlank(QLatin1Char('\r')));
    EXPECT_FALSE(isBlank(QChar(0x00A0)));
}

} // namespace
