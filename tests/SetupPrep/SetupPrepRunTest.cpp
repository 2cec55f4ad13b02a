// SetupPrep run as a program from a folder of its own, with a process list
// of fake programs that record their calls.
#include "support/ChildProcess.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;
using testsupport::readFileBytes;
using testsupport::writeFileBytes;

namespace {

// Works on a copy of SetupPrep in a folder of its own, next to the INI and the process list that
// the test writes. A test writes the list, calls run() for the exit code and calls() for the
// programs that were started.
class SetupPrepRun : public testing::Test
{
protected:
    const fs::path tool = testsupport::makeTempDir("setupprep");
    const fs::path trace = testsupport::makeTempDir("trace") / "calls";
    fs::path setupPrep;

    void SetUp() override
    {
        // {%SELFDIR%} stands for the program's folder, so the copy makes it point to this test's
        // files and not to the build folder.
        setupPrep = testsupport::copyProgram(testsupport::suiteProgram("SetupPrep"), tool);
        setenv("TESSARIN_FAKE_TRACE", trace.c_str(), 1);
        // PROCLISTXML names the list to read. The other keys can be used in it as placeholders, so
        // {%FAKE%} becomes the fake program's path and {%MISSING%} a path where no file exists.
        writeIni("[StrEqual64]\nPROCLISTXML={%SELFDIR%}/procs.xml\nFAKE="
                 + testsupport::testProgram("fake_program").string() + "\nMISSING={%SELFDIR%}/missing.exe\n");
    }

    void writeIni(const std::string& text) { writeFileBytes(tool / "setupPrep_redirect.ini", text); }

    // Wraps the PROC elements in the element for one bitness; the default matches the [StrEqual64]
    // section written by SetUp().
    void writeList(const std::string& procs, const std::string& bitsElement = "PROCLIST64")
    {
        writeFileBytes(tool / "procs.xml", "<?xml version=\"1.0\"?>\n<PROCLIST>\n<" + bitsElement + ">\n" + procs + "</"
                                               + bitsElement + ">\n</PROCLIST>\n");
    }

    int run()
    {
        // The fake program appends to the trace, so without this calls() would also return those
        // of earlier runs.
        fs::remove(trace);
        return testsupport::runProgram(setupPrep, {});
    }

    // The first argument of every recorded call, in order.
    std::vector<std::string> calls() const
    {
        std::vector<std::string> names;
        std::istringstream in(readFileBytes(trace));
        std::string line;
        while (std::getline(in, line))
            names.push_back(line.substr(0, line.find('\t')));
        return names;
    }
};

// A PROC running the fake program as the given name, exiting with the code.
std::string proc(const std::string& index, const std::string& name, int exitCode = 0, const std::string& join = {})
{
    // proc("0", "p0", 3, "3") gives the command line "p0 --exit=3" with a join condition of 3. An
    // empty join leaves the element out, which accepts any result, whereas "0" demands success.
    return "<PROC><index>" + index + "</index><path>{%FAKE%}</path><cmd>" + name + " --exit=" + std::to_string(exitCode)
           + "</cmd>" + (join.empty() ? "" : "<joincondition>" + join + "</joincondition>") + "</PROC>\n";
}

using Calls = std::vector<std::string>;

} // namespace

TEST_F(SetupPrepRun, RunsTheListInIndexOrderAndChecksJoinConditions)
{
    // Indexes are looked up from 0 upwards until one is missing, so 3, 1, 0 run as p0, p1 and p3
    // is never reached. A result that differs from the join condition ends the run after that
    // program with 255. Numbers are read leniently: "abc" counts as 0, and a quoted 2 with spaces
    // around it as 2.
    const struct
    {
        const char* name;
        std::string procs;
        Calls calls;
        int exitCode;
    } cases[] = {
        {"stops at the first missing index", proc("3", "p3") + proc("1", "p1") + proc("0", "p0"), {"p0", "p1"}, 0},
        {"nothing without index 0", proc("1", "p1") + proc("-1", "minus"), {}, 0},
        {"a later PROC replaces one with the same index",
         proc("0", "p0") + proc("1", "p1") + proc("2", "first") + proc("2", "second"),
         {"p0", "p1", "second"},
         0},
        {"no joincondition accepts any result", proc("0", "p0", 7) + proc("1", "p1"), {"p0", "p1"}, 0},
        {"a failed join condition stops the run",
         proc("0", "p0", 3, "3") + proc("1", "p1", 1, "0") + proc("2", "p2"),
         {"p0", "p1"},
         255},
        {"a join condition of 65535 accepts any result",
         proc("0", "p0", 9, "65535") + proc("1", "p1"),
         {"p0", "p1"},
         0},
        {"a missing program fails joincondition 0",
         "<PROC><index>0</index><path>{%MISSING%}</path><joincondition>0</joincondition></PROC>\n" + proc("1", "p1"),
         {},
         255},
        {"joincondition 4660 accepts a program that did not run",
         "<PROC><index>0</index><path>{%MISSING%}</path><joincondition>4660</joincondition></PROC>\n" + proc("1", "p1"),
         {"p1"},
         0},
        {"numbers are trimmed, unquoted and read like atoi",
         proc("abc", "zero") + proc(" 1 ", "one", 2, " \"2\" ") + proc("\"2\"", "two"),
         {"zero", "one", "two"},
         0},
        {"a path with a line break around it does not run",
         "<PROC><index>0</index><path>\n{%FAKE%}\n</path><joincondition>0</joincondition></PROC>\n",
         {},
         255},
        {"an empty path is passed over",
         "<PROC><index>0</index><path></path><cmd>never</cmd><joincondition>0</joincondition></PROC>\n"
             + proc("1", "p1"),
         {"p1"},
         0},
        {"without a cmd the program gets its path alone",
         "<PROC><index>0</index><path>{%FAKE%}</path></PROC>\n",
         {testsupport::testProgram("fake_program").string()},
         0},
        {"the cmd is the whole command line",
         "<PROC><index>0</index><path>{%FAKE%}</path><cmd>/quiet</cmd></PROC>\n",
         {"/quiet"},
         0},
        {"other elements and attributes are ignored",
         "<OTHER><index>0</index></OTHER><PROC id=\"x\"><!-- c --><index>0</index><path>{%FAKE%}</path>"
         "<cmd>p0</cmd><unknown>1</unknown></PROC>\n",
         {"p0"},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeList(c.procs);
        // Has to come before calls(), which reads the trace this run leaves behind.
        EXPECT_EQ(run(), c.exitCode);
        EXPECT_EQ(calls(), c.calls);
    }
}

TEST_F(SetupPrepRun, ReadsTheListOfTheRunningBitness)
{
    // Both the INI section and the list element depend on the bitness, so the 32-bit run needs its
    // own section to find the list at all.
    writeIni("[StrEqual32]\nPROCLISTXML={%SELFDIR%}/procs.xml\nFAKE="
             + testsupport::testProgram("fake_program").string() + "\n");
    writeList(proc("0", "p32"), "PROCLIST32");
    // Inherited by the started program, which then takes itself to run on a 32-bit system.
    setenv("TESSARIN_OS_BITS", "32", 1);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(calls(), Calls{"p32"});

    // The INI still leads to the list, but it now holds only the 64-bit element: that counts as an
    // empty list and not as an error.
    writeList(proc("0", "p64"), "PROCLIST64");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(calls(), Calls{});
}

TEST_F(SetupPrepRun, AbsentListsRunNothing)
{
    // A usable list is in place, so it is the INI alone that keeps p0 from running, first without
    // the key and then with a path to no file.
    writeList(proc("0", "p0"));
    writeIni("[StrEqual64]\nOTHER=1\n");
    EXPECT_EQ(run(), 0);
    writeIni("[StrEqual64]\nPROCLISTXML={%SELFDIR%}/elsewhere.xml\n");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(calls(), Calls{});
}

TEST_F(SetupPrepRun, UnreadableInputsEndWithMinusOne)
{
    // Every opening tag gets its closing tag, so the text is well formed and only the depth of the
    // nesting can be the reason for refusing it.
    std::string deepElements;
    for (int level = 0; level < 40000; ++level)
        deepElements += "<PROC>";
    for (int level = 0; level < 40000; ++level)
        deepElements += "</PROC>";
    writeList(proc("0", "p0"));
    // An empty ini or list keeps the valid file, so each case breaks just one of the two inputs.
    // The first case counts a repeated key as malformed.
    const struct
    {
        const char* name;
        std::string ini;
        std::string list;
    } cases[] = {
        {"malformed redirect INI", "[StrEqual64]\nPROCLISTXML=a\nPROCLISTXML=b\n", ""},
        {"redirect INI with a line without '='", "[StrEqual64]\nPROCLISTXML\n", ""},
        {"malformed process list", "", "<PROCLIST><PROCLIST64><PROC><index>0</index>"},
        {"process list without PROCLIST", "", "<LIST><PROCLIST64>" + proc("0", "p0") + "</PROCLIST64></LIST>"},
        {"process list nested 40000 levels deep", "",
         "<PROCLIST><PROCLIST64>" + proc("0", "p0") + deepElements + "</PROCLIST64></PROCLIST>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the valid INI, and the next line the valid list, so that one case's broken file
        // doesn't cause the next case's failure.
        SetUp();
        writeList(proc("0", "p0"));
        if (!c.ini.empty())
            writeIni(c.ini);
        if (!c.list.empty())
            writeFileBytes(tool / "procs.xml", c.list);
        // An exit status keeps only the low eight bits, so -1 arrives as 255.
        EXPECT_EQ(run(), 255);
        // Some of these lists hold a valid p0 ahead of the broken part; it must not run, so the
        // whole list is read before the first program starts.
        EXPECT_EQ(calls(), Calls{});
    }
    // A missing INI is an error, unlike a missing process list, which ends with 0.
    fs::remove(tool / "setupPrep_redirect.ini");
    EXPECT_EQ(run(), 255);
}
