// Text conversions, HTML escaping, replacement and whole-file reading and
// appending of the export helpers.

#include "IOSInfoParser/TextHelpers.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using testsupport::makeTempDir;
using testsupport::readFileBytes;
using testsupport::writeFileBytes;

TEST(HtmlText, EscapesEveryMarkupCharacterIncludingAmpersands)
{
    struct Case
    {
        std::wstring text;
        bool escape;
        std::string html;
    };
    const Case cases[] = {
        {L"a<b & 'c'", true, "a&lt;b &amp; &#39;c&#39;"},
        {L">>>", true, "&gt;&gt;&gt;"},
        {L"say \"hi\"", true, "say &quot;hi&quot;"},
        // A text that looks like an entity must read back as itself.
        {L"&lt;b&gt;", true, "&amp;lt;b&amp;gt;"},
        {L"a<b & 'c'", false, "a<b & 'c'"},
        {L"line\r\nnext", true, "line&#13;\nnext"}, // a parser would fold the CR into the LF
        {L"Gr\u00fc\u00dfe \u20ac \U0001F600", true,
         "Gr\xc3\xbc\xc3\x9f"
         "e \xe2\x82\xac \xf0\x9f\x98\x80"},
        {std::wstring(L"cut\0after", 9), true, "cut"},
        // Controls a parser reads back only from a reference; tab and line feed as they are.
        {L"bel\a esc\x1B vt\v del\x7F\ttab", true, "bel&#7; esc&#27; vt&#11; del&#127;\ttab"},
        {L"nel\x85 csi\x9B end", true, "nel csi end"}, // C1 controls: no form reads back
    };
    for (const Case& c : cases)
        EXPECT_EQ(toHtmlText(c.text, c.escape), c.html) << testing::PrintToString(c.text);
}

TEST(ReplaceAll, ReplacesLeftToRightAndNeverRescansAReplacement)
{
    struct Case
    {
        std::string text, find, replacement, result;
    };
    const Case cases[] = {
        {"a.b.c", ".", "/", "a/b/c"}, {"aaa", "a", "aa", "aaaaaa"}, // the replacement holds what is searched for
        {"aXa", "a", "", "X"},        {"abcabc", "bc", "-", "a-a-"},
        {"abc", "", "x", "abc"}, // nothing to find changes nothing
        {"xyz", "q", "r", "xyz"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        replaceAll(text, c.find, c.replacement);
        EXPECT_EQ(text, c.result) << c.text << " / " << c.find;
    }
    std::wstring wide = L"a\u00e9a";
    replaceAll(wide, L"a", L"aa");
    EXPECT_EQ(wide, L"aa\u00e9aa");
}

TEST(TextConversions, KeepEveryCharacterAndEndAtTheFirstNul)
{
    const std::wstring text = L"Caf\u00e9 \u65e5\u672c \U0001F600";
    const std::string utf8 = "Caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80";
    EXPECT_EQ(wStringToUtf8(text), utf8);
    EXPECT_EQ(utf8ToWString(utf8), text);
    EXPECT_EQ(wStringToUtf8(std::wstring(L"ab\0cd", 5)), "ab");
    EXPECT_EQ(utf8ToWString(std::string("ab\0cd", 5)), L"ab");

    // Paths keep characters that no legacy code page holds, and converting
    // them leaves the C locale alone.
    const std::string localeBefore = std::setlocale(LC_ALL, nullptr);
    EXPECT_EQ(wStringToMultiByte(text), utf8);
    EXPECT_EQ(wStringToMultiByte(L""), "");
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), localeBefore);
}

TEST(FileText, AppendCreatesThenAddsAndReadReturnsTheWholeFile)
{
    const fs::path folder = makeTempDir("text");
    const std::string page = folder.string() + "/" + wStringToMultiByte(L"\u0e01\u0e02 \U0001F600.html");

    std::string text = "stale";
    EXPECT_FALSE(readFileText(page, text)) << "a missing file is unreadable";
    EXPECT_TRUE(text.empty());

    ASSERT_TRUE(appendFileText(page, "<head>\r\n"));
    ASSERT_TRUE(appendFileText(page, std::string("body\0bytes", 10)));
    ASSERT_TRUE(readFileText(page, text));
    EXPECT_EQ(text, std::string("<head>\r\nbody\0bytes", 18));

    EXPECT_FALSE(readFileText(page, text, 17)) << "larger than the limit";
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(readFileText(page, text, 18));

    writeFileBytes(folder / "empty.html", "");
    EXPECT_TRUE(readFileText((folder / "empty.html").string(), text));
    EXPECT_EQ(text, "");

    EXPECT_FALSE(readFileText(folder.string(), text)) << "a folder is not a file";
    EXPECT_FALSE(appendFileText((folder / "missing" / "x.html").string(), "x"));
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

// A file of the PC that is no regular file is refused before anything is
// read: a FIFO answers at once instead of waiting for a writer that never
// comes.
TEST(FileText, RefusesWhatIsNoRegularFileWithoutWaiting)
{
    const fs::path folder = makeTempDir("text");
    const fs::path fifo = folder / "page.html";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::promise<bool> answer;
    std::future<bool> answered = answer.get_future();
    std::thread reader([&] {
        std::string text;
        answer.set_value(readFileText(fifo.string(), text));
    });
    const bool inTime = answered.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (!inTime) {
        // Lets a reader stuck in open() go: a writer comes and leaves.
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    reader.join();
    EXPECT_TRUE(inTime) << "reading a FIFO waited for a writer";
    EXPECT_FALSE(answered.get()) << "a FIFO is no page";

    std::string text;
    EXPECT_FALSE(readFileText("/dev/null", text)) << "a device is no page";
}
