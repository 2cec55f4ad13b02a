/*
 * Small XML copy lists are written to temporary folders and run through runCopyXml, and the
 * destination tree or file bytes left behind are compared with what the list should produce. Most
 * tests follow one path: writeList wraps the entries in a document, run executes it, and treeOf
 * lists the result. Tests of parsing alone call readCopyXml and inspect the three entry lists, and
 * the last test calls matchesSet directly. A file already in the destination can change the
 * outcome of a copy, so tests that run several lists into one destination remove it between runs.
 */
#include "CopyXml.h"
#include "RedirectIni.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using testsupport::readFileBytes;
using testsupport::writeFileBytes;

namespace {

class CopyXmlTest : public testing::Test
{
protected:
    // Both folders are made anew for each test, because the test framework builds a new fixture
    // object per test.
    fs::path src = testsupport::makeTempDir("src");
    // The destination is a child that does not exist yet, so a copy has to create it, and its
    // absence after a run proves that nothing was written.
    fs::path dst = testsupport::makeTempDir("dst") / "out";

    // Callers pass paths whose parent folders do not exist yet, such as A/sub/deeper/four.dll, and
    // rely on writeFileBytes to create them.
    void file(const fs::path& path, const std::string& content) { writeFileBytes(path, content); }

    // Entries go into the document as they stand, without XML escaping, so a path placed in them
    // must not contain characters such as & or <. The default element is the one read unless
    // TESSARIN_OS_BITS is set to 32.
    std::string writeList(const std::string& entries, const std::string& bitsElement = "COPY64")
    {
        const fs::path path = testsupport::makeTempDir("list") / "copy.xml";
        writeFileBytes(path, "<?xml version=\"1.0\"?>\n<COPY>\n<" + bitsElement + ">\n" + entries + "</" + bitsElement
                                 + ">\n</COPY>\n");
        return path.string();
    }

    // The result is 0 when the list was carried out and -1 when it could not be read. A copy that
    // fails is reported by an exception instead, so tests of copy errors use EXPECT_THROW.
    int run(const std::string& entries) { return runCopyXml(writeList(entries)); }

    // Every file and folder below a root, relative, sorted.
    static std::vector<std::string> treeOf(const fs::path& root)
    {
        std::vector<std::string> out;
        // The directory iterator would throw on a missing root. Returning an empty list lets an
        // expected tree of {} stand for a destination that was not created as well as for an empty
        // one.
        if (!fs::exists(root))
            return out;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            out.push_back(fs::relative(entry.path(), root).string() + (entry.is_directory() ? "/" : ""));
        // Directory iteration has no defined order, so the names are sorted by byte value.
        // Expected trees must be written in that order: capitals come before small letters, and
        // readme.txt.bak comes before readme.txt/ because a dot sorts just below a slash.
        std::sort(out.begin(), out.end());
        return out;
    }

    // A folder A with files, a subfolder, an empty subfolder and dot names.
    fs::path makeFolderA()
    {
        const fs::path a = src / "A";
        file(a / "one.dll", "1");
        file(a / "two.txt", "2");
        // Names that start with a dot are expected to be left out: neither .hidden nor .git/config
        // shows up in the trees built from this folder, even by a recursive copy.
        file(a / ".hidden", "h");
        file(a / ".git" / "config", "c");
        file(a / "sub" / "three.dll", "3");
        file(a / "sub" / "deeper" / "four.dll", "4");
        // An empty folder tells the two folder kinds apart: the recursive copy recreates E/, the
        // shallow one ignores it.
        fs::create_directories(a / "E");
        return a;
    }
};

using Names = std::vector<std::string>;

} // namespace

// All three kinds write the same file name x.txt with different contents, so the bytes that remain
// tell which kind ran first.
TEST_F(CopyXmlTest, RunsShallowThenRecursiveThenFileCopiesWhateverTheOrder)
{
    file(src / "s" / "x.txt", "shallow");
    file(src / "r" / "x.txt", "recursive");
    file(src / "f" / "x.txt", "file");
    // With this flag off, and copynew at its default of false, an existing destination file is
    // left alone. Without it the later kinds would overwrite x.txt and the last one would win.
    const std::string keep = "<copyforced>false</copyforced>";
    const std::string fileCopy = "<FileCopy><src>" + (src / "f" / "x.txt").string() + "</src><dstDir>" + dst.string()
                                 + "</dstDir>" + keep + "</FileCopy>\n";
    const std::string shallow = "<ShallowCopy><src>" + (src / "s" / "*").string() + "</src><dstDir>" + dst.string()
                                + "</dstDir>" + keep + "</ShallowCopy>\n";
    const std::string recursive = "<RecursionCopy><src>" + (src / "r" / "*").string() + "</src><dstDir>" + dst.string()
                                  + "</dstDir>" + keep + "</RecursionCopy>\n";

    // Only a missing destination is written, so the first kind to run wins.
    ASSERT_EQ(run(fileCopy + recursive + shallow), 0);
    // The list names the file copy first and the shallow copy last, so a run in document order
    // would leave "file" here.
    EXPECT_EQ(readFileBytes(dst / "x.txt"), "shallow");
    fs::remove_all(dst);
    // Leaving out the shallow entry settles the order of the other two kinds, which the first run
    // could not show.
    ASSERT_EQ(run(fileCopy + recursive), 0);
    EXPECT_EQ(readFileBytes(dst / "x.txt"), "recursive");
}

TEST_F(CopyXmlTest, FolderKindsCopyContentsOrTheFolderItself)
{
    const fs::path a = makeFolderA();
    const struct
    {
        const char* kind;
        std::string source;
        Names tree;
    } cases[] = {
        {"ShallowCopy", (a / "*").string(), {"one.dll", "two.txt"}},
        {"ShallowCopy", a.string(), {"A/", "A/one.dll", "A/two.txt"}},
        {"RecursionCopy",
         (a / "*").string(),
         {"E/", "one.dll", "sub/", "sub/deeper/", "sub/deeper/four.dll", "sub/three.dll", "two.txt"}},
        {"RecursionCopy",
         a.string(),
         {"A/", "A/E/", "A/one.dll", "A/sub/", "A/sub/deeper/", "A/sub/deeper/four.dll", "A/sub/three.dll",
          "A/two.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.source);
        // Files from the previous row would otherwise still be in the tree and fail the
        // comparison.
        fs::remove_all(dst);
        ASSERT_EQ(run("<" + std::string(c.kind) + "><src>" + c.source + "</src><dstDir>" + dst.string() + "</dstDir></"
                      + c.kind + ">\n"),
                  0);
        EXPECT_EQ(treeOf(dst), c.tree);
    }
    // This reads what the last row left behind, so the recursive copy of the folder itself has to
    // stay at the end of the table.
    EXPECT_EQ(readFileBytes(dst / "A" / "sub" / "deeper" / "four.dll"), "4");
}

TEST_F(CopyXmlTest, ExtensionAndExclusionFilters)
{
    const fs::path a = src / "A";
    for (const char* name : {"a.Dll", "b.dll", "c.txt", "README", "ReadMe.TXT", "readme.txt.bak"})
        file(a / name, name);
    // The folder readme.txt sits beside a file called ReadMe.TXT, so the test needs a file system
    // that tells upper and lower case apart.
    file(a / "readme.txt" / "inner.dll", "folders are never excluded");
    // Extensions need their leading dot, so dll matches nothing while .DLL matches a.Dll and
    // b.dll. An exclusion compares the whole file name without regard to case: readme.txt removes
    // ReadMe.TXT but keeps README and readme.txt.bak. A file has to pass both filters. A folder is
    // not tested by name, yet it is missing when none of its files pass: .txt rejects inner.dll,
    // and readme.txt/ goes with it.
    const struct
    {
        std::string filters;
        Names tree;
    } cases[] = {
        {"<ext>.DLL</ext>", {"a.Dll", "b.dll", "readme.txt/", "readme.txt/inner.dll"}},
        {"<ext>dll</ext>", {}},
        {"<ext>.dll</ext><ext>.TXT</ext>",
         {"ReadMe.TXT", "a.Dll", "b.dll", "c.txt", "readme.txt/", "readme.txt/inner.dll"}},
        {"<exclude>readme.txt</exclude><exclude>B.DLL</exclude>",
         {"README", "a.Dll", "c.txt", "readme.txt.bak", "readme.txt/", "readme.txt/inner.dll"}},
        {"<ext>.txt</ext><exclude>readme.txt</exclude>", {"c.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filters);
        fs::remove_all(dst);
        ASSERT_EQ(run("<RecursionCopy><src>" + (a / "*").string() + "</src><dstDir>" + dst.string() + "</dstDir>"
                      + c.filters + "</RecursionCopy>\n"),
                  0);
        EXPECT_EQ(treeOf(dst), c.tree);
    }
}

// When copynew is true it decides alone: the file is copied if the destination is missing or
// older, even with copyforced also true. Otherwise copyforced decides, and when that is false only
// a missing destination is written.
TEST_F(CopyXmlTest, CopyRuleByFlagsAndWriteTimes)
{
    using namespace std::chrono_literals;
    const fs::path source = src / "x.dll";
    file(source, "new");
    const auto sourceTime = fs::last_write_time(source);
    enum class Target
    {
        Missing,
        Older,
        Same,
        Newer
    };
    // Flag text other than true in some letter case counts as false. The row with copynew set to
    // yes therefore falls back to copyforced, which is true by default, and overwrites a file of
    // the same age. In the last row, on turns copyforced off, so even an older destination is
    // kept.
    const struct
    {
        const char* flags;
        Target target;
        bool copied;
    } cases[] = {
        {"<copynew>true</copynew><copyforced>true</copyforced>", Target::Same, false},
        {"<copynew>TRUE</copynew>", Target::Older, true},
        {"<copynew>true</copynew>", Target::Newer, false},
        {"<copynew>true</copynew><copyforced>false</copyforced>", Target::Missing, true},
        {"<copynew>false</copynew><copyforced>false</copyforced>", Target::Older, false},
        {"<copynew>false</copynew><copyforced>false</copyforced>", Target::Missing, true},
        {"", Target::Newer, true},
        {"<copynew>yes</copynew>", Target::Same, true},
        {"<copynew>1</copynew>", Target::Same, true},
        {"<copyforced>True</copyforced>", Target::Newer, true},
        {"<copyforced>on</copyforced>", Target::Older, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.flags) + " target " + std::to_string(static_cast<int>(c.target)));
        fs::remove_all(dst);
        if (c.target != Target::Missing) {
            file(dst / "x.dll", "old");
            // Older puts the destination ten seconds before the source and Newer ten seconds after
            // it, a gap wide enough for file systems that store times coarsely.
            const auto shift = c.target == Target::Older ? -10s : c.target == Target::Newer ? 10s : 0s;
            // The destination was written after the source, so its own time would make it look
            // newer. Setting it from sourceTime is what makes the Same rows exactly equal.
            fs::last_write_time(dst / "x.dll", sourceTime + shift);
        }
        ASSERT_EQ(run("<FileCopy><src>" + source.string() + "</src><dstDir>" + dst.string() + "</dstDir>" + c.flags
                      + "</FileCopy>\n"),
                  0);
        EXPECT_EQ(readFileBytes(dst / "x.dll"), c.copied ? "new" : "old");
    }
}

TEST_F(CopyXmlTest, CopiesKeepTheSourceWriteTimeAndLeaveNoTemporaryFiles)
{
    using namespace std::chrono_literals;
    const fs::path source = src / "x.dll";
    file(source, "content");
    // Moving the source one hour into the past makes a copy stamped with the current time differ
    // clearly from one that keeps the source time.
    fs::last_write_time(source, fs::last_write_time(source) - 3600s);
    ASSERT_EQ(run("<FileCopy><src>" + source.string() + "</src><dstDir>" + dst.string() + "</dstDir></FileCopy>\n"), 0);
    EXPECT_EQ(fs::last_write_time(dst / "x.dll"), fs::last_write_time(source));
    // A temporary file left beside the copy would appear as a second name here.
    EXPECT_EQ(treeOf(dst), Names{"x.dll"});
}

TEST_F(CopyXmlTest, EntrySettings)
{
    file(src / "a.dll", "a");
    file(src / "b.dll", "b");
    const fs::path first = dst / "first", second = dst / "second";
    // Two sources into the last dstDir; an empty child keeps the default.
    ASSERT_EQ(run("<FileCopy><src>" + (src / "a.dll").string() + "</src><dstDir>" + first.string() + "</dstDir><src>"
                  + (src / "b.dll").string() + "</src><dstDir>" + second.string()
                  + "</dstDir><dstDir></dstDir><copyforced></copyforced><unknown>x</unknown></FileCopy>\n"),
              0);
    // The folder first/ is absent because dstDir belongs to the whole entry: the last non-empty
    // one replaces earlier ones even for sources listed before it. An unknown child is skipped
    // without failing the list.
    EXPECT_EQ(treeOf(dst), (Names{"second/", "second/a.dll", "second/b.dll"}));

    // Blanks around a source name a folder that does not exist, copied as a
    // subfolder: only that empty destination appears.
    fs::remove_all(dst);
    ASSERT_EQ(run("<ShallowCopy><src> " + (src / "*").string() + " \n</src><dstDir>" + dst.string()
                  + "</dstDir></ShallowCopy>\n"),
              0);
    // Text is taken without trimming. The source ends in an asterisk, a blank and a line break,
    // not in a plain asterisk, so it does not count as the contents form, and that last path
    // component becomes the new folder's name.
    EXPECT_EQ(treeOf(dst), Names{"* \n/"});
}

TEST_F(CopyXmlTest, ReadsEntriesOfTheRunningBitness)
{
    // Attributes are not settings, and an entry whose children set nothing is dropped, so the
    // first three lines yield no entry. The fourth is kept although it has no source, because
    // createsubdir was set. An element of an unknown kind, such as OtherCopy, lands in none of the
    // lists.
    const std::string entries =
        "<FileCopy src=\"a\" dstDir=\"b\"/>\n"
        "<FileCopy><!-- nothing --></FileCopy>\n"
        "<FileCopy><src></src></FileCopy>\n"
        "<FileCopy><createsubdir>false</createsubdir></FileCopy>\n"
        "<ShallowCopy><src>s1</src><src>s2</src><ext>.DLL</ext><exclude>Read.Me</exclude></ShallowCopy>\n"
        "<RecursionCopy><dstDir>d</dstDir><copynew>true</copynew></RecursionCopy>\n"
        "<OtherCopy><src>x</src></OtherCopy>\n";
    CopyEntryList shallow, recursive, files;
    ASSERT_EQ(readCopyXml(writeList(entries), shallow, recursive, files), 0);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_FALSE(files[0].createsubdir);
    EXPECT_TRUE(files[0].sources.empty());
    ASSERT_EQ(shallow.size(), 1u);
    EXPECT_EQ(shallow[0].sources, (std::vector<std::string>{"s1", "s2"}));
    // Extensions and exclusions are stored in lower case. matchesSet lowers only the text it is
    // given, so an entry kept as .DLL could match no file at all.
    EXPECT_EQ(shallow[0].extensions, std::set<std::string>{".dll"});
    EXPECT_EQ(shallow[0].exclusions, std::set<std::string>{"read.me"});
    // Neither flag appears in the shallow entry, so these two lines pin the defaults: copynew off
    // and copyforced on.
    EXPECT_FALSE(shallow[0].copynew);
    EXPECT_TRUE(shallow[0].copyforced);
    ASSERT_EQ(recursive.size(), 1u);
    EXPECT_EQ(recursive[0].dstDir, "d");
    EXPECT_TRUE(recursive[0].copynew);

    // The 32-bit list is read on 32-bit Windows only.
    shallow.clear(), recursive.clear(), files.clear();
    const std::string list32 = writeList("<FileCopy><src>x</src></FileCopy>\n", "COPY32");
    ASSERT_EQ(readCopyXml(list32, shallow, recursive, files), 0);
    EXPECT_TRUE(files.empty());
    // The same file now yields one entry, which shows that the bitness is looked up when a list is
    // read and not fixed at program start.
    setenv("TESSARIN_OS_BITS", "32", 1);
    ASSERT_EQ(readCopyXml(list32, shallow, recursive, files), 0);
    EXPECT_EQ(files.size(), 1u);
}

TEST_F(CopyXmlTest, ExpandsRedirectReferences)
{
    const fs::path ini = testsupport::makeTempDir("ini") / "setupPrep_redirect.ini";
    writeFileBytes(ini, "[StrEqual64]\nSRC=" + src.string() + "\nDST=" + dst.string() + "\nEXT=.DLL\n");
    // Loading has to come before the run, since references in the list are resolved from what was
    // loaded. Names come from two places: the section of the ini file and the pairs passed as the
    // second argument.
    CRedirectIni::load(ini.string(), {{"UWPItunes", src.string()}});
    file(src / "a.dll", "a");
    file(src / "b.txt", "b");
    // References are expanded in sources, destinations and extensions alike. The extension arrives
    // as .DLL and still matches a.dll, so it is put in lower case after expansion. An unknown name
    // such as NOWHERE stays in the text and ends up as a literal folder name.
    ASSERT_EQ(run("<ShallowCopy><src>{%SRC%}/*</src><dstDir>{%DST%}/x</dstDir><ext>{%EXT%}</ext></ShallowCopy>\n"
                  "<FileCopy><src>{%UWPItunes%}/b.txt</src><dstDir>{%DST%}/{%NOWHERE%}</dstDir></FileCopy>\n"),
              0);
    EXPECT_EQ(treeOf(dst), (Names{"x/", "x/a.dll", "{%NOWHERE%}/", "{%NOWHERE%}/b.txt"}));
}

TEST_F(CopyXmlTest, UnreadableListsCopyNothing)
{
    const fs::path folder = testsupport::makeTempDir("lists");
    std::string deepElements;
    for (int level = 0; level < 40000; ++level)
        deepElements += "<x>";
    for (int level = 0; level < 40000; ++level)
        deepElements += "</x>";
    file(src / "a.dll", "a");
    // The malformed texts carry this valid entry, in deep.xml even ahead of the part that is
    // refused. A reader that copied while parsing would leave a.dll behind, so the missing
    // destination shows that a list is accepted as a whole before anything is copied.
    const std::string entry = "<FileCopy><src>" + (src / "a.dll").string() + "</src><dstDir>" + dst.string()
                              + "</dstDir></FileCopy>";
    const struct
    {
        const char* name;
        std::string text;
    } cases[] = {
        {"unclosed.xml", "<COPY><COPY64>" + entry + "</COPY64>"},
        {"notxml.xml", "just text " + entry},
        {"empty.xml", ""},
        {"wrongroot.xml", "<LIST><COPY64>" + entry + "</COPY64></LIST>"},
        {"deep.xml", "<COPY><COPY64>" + entry + deepElements + "</COPY64></COPY>"},
    };
    for (const auto& c : cases) {
        writeFileBytes(folder / c.name, c.text);
        EXPECT_EQ(runCopyXml((folder / c.name).string()), -1) << c.name;
    }
    EXPECT_EQ(runCopyXml((folder / "missing.xml").string()), -1);
    EXPECT_EQ(runCopyXml(""), -1);
    EXPECT_FALSE(fs::exists(dst));

    // A list without the element for this bitness has nothing to do.
    writeFileBytes(folder / "only32.xml", "<COPY><COPY32>" + entry + "</COPY32></COPY>");
    // This is success and not an error: the document is well formed and has the right root, it
    // just holds no entries for this bitness.
    EXPECT_EQ(runCopyXml((folder / "only32.xml").string()), 0);
    EXPECT_FALSE(fs::exists(dst));
}

TEST_F(CopyXmlTest, DeeplyNestedListEndsWithOneLineOnStandardError)
{
    // 40000 levels of well-formed nesting, about 840 KB.
    std::string nestedEntries;
    // One level costs 10 bytes to open and 11 to close, and 40000 times 21 gives 840000 bytes. The
    // nesting is far above the limit of 256 named in the message.
    for (int level = 0; level < 40000; ++level)
        nestedEntries += "<FileCopy>";
    for (int level = 0; level < 40000; ++level)
        nestedEntries += "</FileCopy>";
    // Capturing has to start before the run and lasts until the text is fetched, so whatever the
    // run prints to standard error is counted.
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(nestedEntries), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    // One line break means the refusal is reported once, not again for each level on the way out.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("elements nested deeper than 256 levels"), std::string::npos) << err;
}

TEST_F(CopyXmlTest, CopyErrorsStopTheRunAndKeepEarlierCopies)
{
    file(src / "a.dll", "a");
    const std::string good = "<FileCopy><src>" + (src / "a.dll").string() + "</src><dstDir>" + (dst / "good").string()
                             + "</dstDir></FileCopy>\n";
    const std::string later = "<FileCopy><src>" + (src / "a.dll").string() + "</src><dstDir>" + (dst / "later").string()
                              + "</dstDir></FileCopy>\n";

    const std::string missingSource = "<FileCopy><src>" + (src / "missing.dll").string() + "</src><dstDir>"
                                      + (dst / "bad").string() + "</dstDir></FileCopy>\n";
    // The folder bad/ exists although its source does not, so the destination folder is made
    // before the source is opened. The exception leaves the run at once, which is why later/ is
    // missing while good/ is kept.
    EXPECT_THROW(run(good + missingSource + later), fs::filesystem_error);
    EXPECT_EQ(treeOf(dst), (Names{"bad/", "good/", "good/a.dll"}));

    // A destination below a regular file cannot be created.
    fs::remove_all(dst);
    file(dst / "blocker", "file");
    const std::string blocked = "<FileCopy><src>" + (src / "a.dll").string() + "</src><dstDir>"
                                + (dst / "blocker" / "x").string() + "</dstDir></FileCopy>\n";
    EXPECT_THROW(run(good + blocked + later), fs::filesystem_error);
    EXPECT_EQ(treeOf(dst), (Names{"blocker", "good/", "good/a.dll"}));

    // A destination file that is a folder fails without a partial copy left.
    fs::remove_all(dst);
    // A folder already holds the name a.dll, so the finished copy cannot take it. The unchanged
    // tree afterwards shows that the partly written file was removed again.
    fs::create_directories(dst / "taken" / "a.dll" / "inside");
    const std::string overFolder = "<FileCopy><src>" + (src / "a.dll").string() + "</src><dstDir>"
                                   + (dst / "taken").string() + "</dstDir></FileCopy>\n";
    EXPECT_THROW(run(overFolder), fs::filesystem_error);
    EXPECT_EQ(treeOf(dst), (Names{"taken/", "taken/a.dll/", "taken/a.dll/inside/"}));
}

TEST_F(CopyXmlTest, RecursiveCopyDoesNotFollowFolderLinks)
{
    const fs::path a = src / "A";
    file(a / "x.dll", "x");
    // This link points back to the folder that contains it, so following it would descend into A
    // again and again. The link is left out entirely: no loop/ appears in the result.
    fs::create_directory_symlink(a, a / "loop");
    file(src / "target.dll", "t");
    // A link to a file is treated differently from one to a folder: it is copied under its own
    // name with the contents of its target.
    fs::create_symlink(src / "target.dll", a / "linked.dll");
    ASSERT_EQ(run("<RecursionCopy><src>" + (a / "*").string() + "</src><dstDir>" + dst.string()
                  + "</dstDir></RecursionCopy>\n"),
              0);
    EXPECT_EQ(treeOf(dst), (Names{"linked.dll", "x.dll"}));
    EXPECT_EQ(readFileBytes(dst / "linked.dll"), "t");
}

// The members of the set must already be in lower case, since only the text is converted. The
// comparison covers the whole text, so readme.txt.bak does not match readme.txt.
TEST(CopyXmlHelpers, MatchesSetLowersTheText)
{
    const std::set<std::string> set{".dll", "readme.txt"};
    EXPECT_TRUE(matchesSet(".DLL", set));
    EXPECT_TRUE(matchesSet("ReadMe.Txt", set));
    EXPECT_FALSE(matchesSet("", {""}));
    EXPECT_FALSE(matchesSet("readme.txt.bak", set));
}
