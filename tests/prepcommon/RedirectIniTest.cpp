/*
 * These tests write small ini texts to temporary files, build a CRedirectIni from the path, a map
 * of predefined variables and an optional directory text, and call readIni before they look at the
 * result. value and variables show the table after expansion, while expand rewrites a text of the
 * caller with that table. The static load, instance, getValue and expandLoaded work on one
 * process-wide object instead, so the two tests that expect no instance must start without one
 * left by an earlier load. The remaining tests use a local object and read nothing from that
 * shared one.
 */
#include "RedirectIni.h"
#include "support/TestEnv.h"

#include <boost/property_tree/ini_parser.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <map>
#include <optional>

namespace fs = std::filesystem;

namespace {

// The counter gives each call in the process a different file name. The load test depends on this,
// because loading a path that is already loaded does nothing.
std::string writeIni(const std::string& text)
{
    static int count = 0;
    const fs::path path = testsupport::makeTempDir("ini") / ("redirect" + std::to_string(++count) + ".ini");
    testsupport::writeFileBytes(path, text);
    return path.string();
}

// The variable must be set before the call, since a null result from getenv cannot initialise a
// std::string.
std::string xdgConfigHome()
{
    return std::getenv("XDG_CONFIG_HOME");
}

} // namespace

TEST(RedirectIni, ResolvesTheVariableTable)
{
    const std::string config = xdgConfigHome();
    // The table expects this folder for {%#abc#%}, where the text between the # signs is not a
    // number. {%#99999#%} and the two empty forms expand to nothing instead.
    const std::string desktop = (testsupport::TestEnv::current().home() / "Desktop").string();
    struct Case
    {
        const char* name;
        std::string ini;
        // Only the names listed here are compared. Further variables in the table go unnoticed
        // unless variableCount is set too.
        std::map<std::string, std::string> expected;
        std::map<std::string, std::string> predefined = {};
        const char* bits = "64";
        // Left empty, it skips the size check. In the predefined case 5 is REG, OVER, UWPItunes,
        // EMPTY and SELFDIR: OVER counts once although both sources define it, and the entry with
        // the empty name is dropped.
        std::optional<std::size_t> variableCount = std::nullopt;
    };
    // A replacement is scanned again together with the text around it. With T={%B%}C%}! and B={%,
    // the first step gives {%C%}!, and C=x then makes it x!, all in one pass. An unknown name is
    // skipped and later references still expand, but an empty reference {%%} ends the scan, so the
    // {%SELFDIR%} after it stays as written.
    const Case cases[] = {
        {"plain and nested, in any name order",
         "[StrEqual64]\nA={%Z%}\nZ=1\nB={%C%}\\x\nC={%SELFDIR%}\\b\nPLAIN = some value \n",
         {{"A", "1"},
          {"Z", "1"},
          {"B", "/tool\\b\\x"},
          {"C", "/tool\\b"},
          {"PLAIN", "some value"},
          {"SELFDIR", "/tool"}}},
        {"unknown names stay, later references still expand",
         "[StrEqual64]\nU={%UNKNOWN%}\\{%SELFDIR%}\nL={%selfdir%}\n",
         {{"U", "{%UNKNOWN%}\\/tool"}, {"L", "{%selfdir%}"}}},
        {"empty and unterminated references",
         "[StrEqual64]\nE={%%}\\{%SELFDIR%}\nT=x{%SELFDIR\nN={%A{%SELFDIR%}\nO=%}{%\n",
         {{"E", "{%%}\\{%SELFDIR%}"}, {"T", "x{%SELFDIR"}, {"N", "{%A{%SELFDIR%}"}, {"O", "%}{%"}}},
        {"special folders",
         "[StrEqual64]\nF={%#26#%}\\Vendor\nD={%#abc#%}\nX=[{%#99999#%}]\nH=[{%#%}]\nHH=[{%##%}]\n",
         {{"F", config + "\\Vendor"}, {"D", desktop}, {"X", "[]"}, {"H", "[]"}, {"HH", "[]"}}},
        {"quotes around keys and values",
         "[StrEqual64]\n\"SELFDIR\"=\"/opt/x\"\nQ=\"\"v\"\"\nO=\"v\nP={%SELFDIR%}/y\n",
         {{"SELFDIR", "/opt/x"}, {"Q", "v"}, {"O", "v"}, {"P", "/opt/x/y"}}},
        {"predefined variables, replaced by the file",
         "[StrEqual64]\nREG={%UWPItunes%}\\AMDS32\nOVER=file\n",
         {{"REG", "/pkg\\AMDS32"}, {"UWPItunes", "/pkg"}, {"OVER", "file"}, {"EMPTY", ""}},
         {{"UWPItunes", "/pkg"}, {"OVER", "predefined"}, {"EMPTY", ""}, {"", "dropped"}},
         "64",
         5},
        {"redirectCount 0 runs no pass",
         "[WORKARG]\nredirectCount=0\n[StrEqual64]\nA={%SELFDIR%}\n",
         {{"A", "{%SELFDIR%}"}}},
        {"a negative redirectCount runs no pass",
         "[WORKARG]\nredirectCount = -2\n[StrEqual64]\nA={%SELFDIR%}\n",
         {{"A", "{%SELFDIR%}"}}},
        {"a redirectCount that is no integer counts as 3",
         "[WORKARG]\nredirectCount=abc\n[StrEqual64]\nA={%SELFDIR%}\n",
         {{"A", "/tool"}}},
        {"an empty redirectCount counts as 3",
         "[WORKARG]\nredirectCount=\n[StrEqual64]\nA={%SELFDIR%}\n",
         {{"A", "/tool"}}},
        {"64-bit Windows reads no StrEqual32", "[StrEqual32]\nA=32\n", {{"SELFDIR", "/tool"}}, {}, "64", 1},
        {"32-bit Windows reads StrEqual32",
         "[StrEqual64]\nA=64\n[StrEqual32]\nA=32\nB={%A%}\n",
         {{"A", "32"}, {"B", "32"}},
         {},
         "32"},
        {"replaced text is scanned again in the same pass",
         "[WORKARG]\nredirectCount=1\n[StrEqual64]\nA={%B%}\nB={%C%}\nC=x\n",
         {{"A", "x"}, {"B", "x"}}},
        {"a reference formed where a replacement meets the text before it",
         "[WORKARG]\nredirectCount=1\n[StrEqual64]\nT={{%B%}\nB=%C%}\nC=x\n",
         {{"T", "x"}, {"B", "%C%}"}}},
        {"a reference formed where a replacement meets the text after it",
         "[WORKARG]\nredirectCount=1\n[StrEqual64]\nT={%B%}C%}!\nB={%\nC=x\n",
         {{"T", "x!"}}},
        {"a self reference stays", "[StrEqual64]\nA={%A%}x\n", {{"A", "{%A%}x"}}},
        {"a reference cycle stays where it repeats",
         "[StrEqual64]\nP={%Q%}\nQ={%P%}\nR={%P%}+{%SELFDIR%}\n",
         {{"P", "{%P%}"}, {"Q", "{%P%}"}, {"R", "{%P%}+/tool"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This is set for each case, before the object exists, so the "32" of one case cannot
        // carry over to the next.
        setenv("TESSARIN_OS_BITS", c.bits, 1);
        // The last argument becomes the value of SELFDIR, which keeps the expected texts
        // independent of where the test binary lies.
        CRedirectIni ini(writeIni(c.ini), c.predefined, std::string("/tool"));
        ini.readIni();
        for (const auto& [name, value] : c.expected)
            EXPECT_EQ(ini.value(name), value) << name;
        if (c.variableCount) {
            EXPECT_EQ(ini.variables().size(), *c.variableCount);
        }
    }
}

// The pass count of 1000000000 is far too high to run through, so the test ends in reasonable time
// only if growth stops the passes early.
TEST(RedirectIni, CyclesThatGrowEveryPassStopAtTheLengthBound)
{
    // C doubles its references to B on every pass while B only refers to itself.
    CRedirectIni ini(writeIni("[WORKARG]\nredirectCount=1000000000\n[StrEqual64]\nB={%C%}\nC={%B%}{%B%}\n"), {},
                     std::string("/tool"));
    ini.readIni();
    // {%C%} turns into {%B%}{%B%}, and there the references to B itself stay, so B settles while C
    // goes on growing from 2 to 4 to 8 references.
    EXPECT_EQ(ini.value("B"), "{%B%}{%B%}");
    const std::string c = ini.value("C");
    EXPECT_LE(c.size(), CRedirectIni::MaxExpandedLength);
    // A text of half the bound or less could still double, so growth that ends only at the bound
    // must have passed the half.
    EXPECT_GT(c.size(), CRedirectIni::MaxExpandedLength / 2);
    // Only characters of {%B%} may occur, which shows that no other text got into the result.
    EXPECT_EQ(c.find_first_not_of("{%B}"), std::string::npos);
}

// A file of a few hundred kilobytes must neither take long nor expand without
// bound: each text stays within MaxExpandedLength, the table within
// MaxTableSize, and the work stays linear.
TEST(RedirectIni, ExpansionIsBoundedInSizeAndTime)
{
    // V0 holds 64 characters and each further variable doubles the one before, so V10 has 64 *
    // 1024 = 65536 characters from a very short file.
    std::string doubling = "[StrEqual64]\nV0=" + std::string(64, 'x') + "\n";
    for (int i = 1; i <= 10; ++i)
        doubling += "V" + std::to_string(i) + "={%V" + std::to_string(i - 1) + "%}{%V" + std::to_string(i - 1) + "%}\n";
    // Each of the 20000 added lines is about 15 bytes long but expands to 64 KiB, together about
    // 1.3 GB. Every single text is harmless in length, so only a limit on the whole table can
    // refuse this.
    std::string manyCopies = doubling;
    for (int i = 0; i < 20000; ++i)
        manyCopies += "W" + std::to_string(i) + "={%V10%}\n";
    ASSERT_GT(manyCopies.size(), 250000u);
    std::string emptyReferences = "[StrEqual64]\nE=\nMANY=";
    // Every reference is replaced by nothing. Code that moved the rest of the text forward for
    // each of them would copy about 5 * 50000 * 50000 / 2 bytes, more than 6 GB.
    for (int i = 0; i < 50000; ++i)
        emptyReferences += "{%E%}";
    emptyReferences += "end\n";

    // The loads run in a thread of their own so that the wait below can report a slow one as a
    // failure. The future of std::async waits in its destructor, so the strings captured by
    // reference outlive the thread even if the assertion returns early.
    auto loads = std::async(std::launch::async, [&] {
        CRedirectIni copies(writeIni(manyCopies), {}, std::string("/tool"));
        try {
            copies.readIni();
            ADD_FAILURE() << "a table of 1.3 GB was built";
        } catch (const boost::property_tree::ini_parser_error& e) {
            EXPECT_EQ(e.message(), "the variables expand to more than 1 MiB");
        }
        CRedirectIni fine(writeIni(doubling), {}, std::string("/tool"));
        fine.readIni();
        EXPECT_EQ(fine.value("V10"), std::string(64 * 1024, 'x'));

        CRedirectIni empties(writeIni(emptyReferences), {}, std::string("/tool"));
        empties.readIni();
        EXPECT_EQ(empties.value("MANY"), "end");

        // B grows by "{%]" on every pass and would need thousands of passes.
        CRedirectIni creeping(writeIni("[WORKARG]\nredirectCount=100000000\n[StrEqual64]\nB={%C%}{%C%}\nC={%C%}{%]\n"),
                              {}, std::string("/tool"));
        try {
            creeping.readIni();
            ADD_FAILURE() << "passes without end";
        } catch (const boost::property_tree::ini_parser_error& e) {
            // The message differs from the one for the table size: this load is ended by the limit
            // on work, before the slow growth reaches a size limit.
            EXPECT_EQ(e.message(), "expanding the variables takes too long");
        }
    });
    ASSERT_EQ(loads.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    // get rethrows an exception that left the lambda, so an unexpected one fails the test.
    loads.get();
}

TEST(RedirectIni, ReferencesNestDeepOnlyToABound)
{
    // With redirectCount=0 the table keeps its references unexpanded, so expand has to follow the
    // whole chain by itself.
    std::string chain = "[WORKARG]\nredirectCount=0\n[StrEqual64]\n";
    for (int i = 0; i < 100; ++i)
        chain += "V" + std::to_string(i) + "={%V" + std::to_string(i + 1) + "%}\n";
    chain += "V100=end\n";
    CRedirectIni ini(writeIni(chain), {}, std::string("/tool"));
    ini.readIni();
    // From V50 it takes 51 nested replacements to reach "end", the last one being V100 itself.
    std::string shallow = "{%V50%}";
    ini.expand(shallow);
    EXPECT_EQ(shallow, "end");
    std::string deep = "{%V0%}";
    ini.expand(deep);
    // After n replacements the text reads {%Vn%}, so what is left names the level at which expand
    // stopped. Both expectations hold only while MaxNesting lies between 51 and 100.
    EXPECT_EQ(deep, "{%V" + std::to_string(CRedirectIni::MaxNesting) + "%}");
}

TEST(RedirectIni, ExpandRewritesCallerTexts)
{
    // SELF keeps its own reference when the file is read. Expanding {%SELF%} therefore inserts
    // {%SELF%}! once and leaves the inner reference alone, instead of adding "!" again and again.
    CRedirectIni ini(writeIni("[StrEqual64]\nPKG=/pkg\nSELF={%SELF%}!\nBIG=0123456789\n"), {}, std::string("/tool"));
    ini.readIni();
    const struct
    {
        std::string in;
        std::string out;
    } cases[] = {
        {"{%PKG%}\\AMDS32 and {%SELFDIR%}", "/pkg\\AMDS32 and /tool"},
        {"{%MISSING%} {%PKG%} {%MISSING%}", "{%MISSING%} /pkg {%MISSING%}"},
        {"{%SELF%}", "{%SELF%}!"},
        {"", ""},
        {"no references", "no references"},
        {"{%PKG%}{%%}{%PKG%}", "/pkg{%%}{%PKG%}"},
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        ini.expand(text);
        EXPECT_EQ(text, c.out) << c.in;
    }

    // A reference that would make the text too long stays as written.
    std::string nearLimit(CRedirectIni::MaxExpandedLength - 12, 'x');
    // The text starts 2 characters over the bound, as 12 are left free and two references of 7
    // follow. Putting in the 10 characters of BIG would make it 5 too long, so that reference
    // stays. PKG shortens the text to 1 below the bound and is still replaced, so a refused
    // reference does not end the scan.
    std::string text = nearLimit + "{%BIG%}{%PKG%}";
    ini.expand(text);
    EXPECT_EQ(text, nearLimit + "{%BIG%}/pkg");
}

TEST(RedirectIni, LoadBuildsOneProcessWideInstance)
{
    // Without an instance the static calls must still work: getValue gives an empty text and
    // expandLoaded leaves its argument as it is.
    EXPECT_FALSE(CRedirectIni::instance());
    EXPECT_EQ(CRedirectIni::getValue("SELFDIR"), "");
    std::string untouched = "{%SELFDIR%}";
    CRedirectIni::expandLoaded(untouched);
    EXPECT_EQ(untouched, "{%SELFDIR%}");

    const std::string first = writeIni("[StrEqual64]\nA=first\nB={%SELFDIR%}/b\n");
    CRedirectIni::load(first, {{"P", "predefined"}});
    const auto instance = CRedirectIni::instance();
    ASSERT_TRUE(instance);
    // load takes no directory, so SELFDIR is the folder of the running executable, to which this
    // link points.
    const std::string selfDir = fs::read_symlink("/proc/self/exe").parent_path().string();
    EXPECT_EQ(CRedirectIni::getValue("SELFDIR"), selfDir);
    EXPECT_EQ(CRedirectIni::getValue("B"), selfDir + "/b");
    EXPECT_EQ(CRedirectIni::getValue("P"), "predefined");
    // Names are case-sensitive: "a" does not find A.
    EXPECT_EQ(CRedirectIni::getValue("a"), "");

    // The same or an empty path does nothing; another path re-reads into the
    // same table and ignores the new predefined variables.
    CRedirectIni::load(first, {{"Q", "ignored"}});
    CRedirectIni::load("", {{"Q", "ignored"}});
    EXPECT_EQ(CRedirectIni::getValue("Q"), "");
    CRedirectIni::load(writeIni("[StrEqual64]\nA=second\nC={%A%}+{%P%}\n"), {{"Q", "ignored"}});
    // Callers that hold the pointer from before see the new values, because the second file is
    // merged into the same object. A is overwritten, while B and P stay from the first load.
    EXPECT_EQ(CRedirectIni::instance(), instance);
    EXPECT_EQ(CRedirectIni::getValue("A"), "second");
    EXPECT_EQ(CRedirectIni::getValue("B"), selfDir + "/b");
    EXPECT_EQ(CRedirectIni::getValue("C"), "second+predefined");
    EXPECT_EQ(CRedirectIni::getValue("Q"), "");

    std::string text = "{%C%}";
    CRedirectIni::expandLoaded(text);
    EXPECT_EQ(text, "second+predefined");
}

TEST(RedirectIni, UnreadableFilesFailTheLoad)
{
    // In order: a section given twice, a key given twice, a line without "=", an empty key, and a
    // section name without its closing bracket.
    const std::string cases[] = {
        "[StrEqual64]\nA=1\n[StrEqual64]\nB=2\n",
        "[StrEqual64]\nA=1\nA=2\n",
        "[StrEqual64]\njust some text\n",
        "[StrEqual64]\n=value\n",
        "[StrEqual64\nA=1\n",
    };
    for (const std::string& text : cases) {
        CRedirectIni ini(writeIni(text), {}, std::string("/tool"));
        EXPECT_THROW(ini.readIni(), boost::property_tree::ini_parser_error) << text;
    }
    EXPECT_THROW(CRedirectIni::load((testsupport::makeTempDir("none") / "missing.ini").string(), {}),
                 boost::property_tree::ini_parser_error);
    // A load that throws must not leave a half-built instance behind.
    EXPECT_FALSE(CRedirectIni::instance());
}

TEST(RedirectIni, FileWithoutVariableSectionKeepsPredefinedOnly)
{
    // With std::nullopt as directory no SELFDIR is defined. The table then holds just the
    // predefined variable, and its reference stays because the name is unknown.
    CRedirectIni ini(writeIni("; only a comment\n# and another\n[WORKARG]\nredirectCount=2\n[Empty]\n"),
                     {{"UWPItunes", "{%SELFDIR%}"}}, std::nullopt);
    ini.readIni();
    EXPECT_EQ(ini.variables().size(), 1u);
    EXPECT_EQ(ini.value("UWPItunes"), "{%SELFDIR%}");
}
