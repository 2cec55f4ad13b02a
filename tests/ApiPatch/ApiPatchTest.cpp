/*
 * Runs apiPatchMain inside the test process on small files in temporary folders and compares its
 * exit code, its output streams and the bytes left in the file. Runs go through runPatch, which
 * gathers the results in a PatchRun. The replacement rules are rows of kCases, which one
 * parameterized test takes one at a time. The other tests cover what a row can't express: files
 * that must stay unwritten, a repeated run, links and modes, and files that must be refused.
 */
#include "ApiPatcher.h"

#include "support/OtherUser.h"
#include "support/TestEnv.h"

#include <chrono>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::string_literals;
using testsupport::readFileBytes;
using testsupport::writeFileBytes;

namespace {

struct PatchRun
{
    int exitCode;
    std::string out;
    std::string err;
};

// The program name fills index 0, so empty args give a count of 1, the call without a file. The
// pointers borrow the strings in args, which outlive the call.
PatchRun runPatch(const std::vector<std::string>& args)
{
    std::vector<const char*> argv{"ApiPatch"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    std::ostringstream out;
    std::ostringstream err;
    const int code = apiPatchMain(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}

// input and expected are std::string because they can hold zero bytes. lines is the whole standard
// output expected, one line for each replacement with its decimal offset.
struct PatchCase
{
    const char* name;
    std::string input;
    std::string expected;
    std::string lines;
};

// Puts text at the given offset behind filler dots. With 65532, the 22 bytes of
// SetThreadGroupAffinity cover 65532 to 65553, so four lie before the 65536 boundary and the rest
// after it.
std::string at(std::size_t offset, const std::string& text)
{
    return std::string(offset, '.') + text;
}

// A shorter name is filled with zeros to the old length: strtok_s, 8 bytes, becomes strtok and two
// zeros. The s suffix keeps zeros inside a literal, which would otherwise end at the first one. In
// the overlapping case _wfopen_s covers bytes 0 to 8 and strtok_s starts at 8, so the second
// replacement must be written last: its s replaces the zero that the first one put at byte 8.
const PatchCase kCases[] = {
    {"repeated name", "a strtok_s\0b strtok_s\0"s, "a strtok\0\0\0b strtok\0\0\0"s,
     "2 strtok_s -> strtok\n13 strtok_s -> strtok\n"},
    {"adjacent repeats", "strtok_sstrtok_s", "strtok\0\0strtok\0\0"s, "0 strtok_s -> strtok\n8 strtok_s -> strtok\n"},
    {"terminating zero stays", "GetNumaNodeProcessorMaskEx\0"s, "GetNumaNodeProcessorMask\0\0\0"s,
     "0 GetNumaNodeProcessorMaskEx -> GetNumaNodeProcessorMask\n"},
    {"inside a longer name", "x_wfopen_sy", "x_wfopen\0\0y"s, "1 _wfopen_s -> _wfopen\n"},
    {"first and last bytes", "strncpy_s--swscanf_s", "strncpy\0\0--swscanf\0\0"s,
     "0 strncpy_s -> strncpy\n11 swscanf_s -> swscanf\n"},
    // Both records search the contents as read: the second name begins
    // inside the first one's hit and is still found.
    {"overlapping names", "_wfopen_strtok_s", "_wfopen\0strtok\0\0"s, "0 _wfopen_s -> _wfopen\n8 strtok_s -> strtok\n"},
    {"name across a 64 KiB boundary", at(65532, "SetThreadGroupAffinity") + "!", at(65532, "SetThreadAffinityMask\0!"s),
     "65532 SetThreadGroupAffinity -> SetThreadAffinityMask\n"},
    // Lines follow the table order, not the order in the file.
    {"all nine names",
     "WakeAllConditionVariable|SleepConditionVariableCS|SetThreadGroupAffinity|"
     "InitializeConditionVariable|GetNumaNodeProcessorMaskEx|strtok_s|swscanf_s|strncpy_s|_wfopen_s",
     "EnterCriticalSection\0\0\0\0|LeaveCriticalSection\0\0\0\0|SetThreadAffinityMask\0|"
     "InitializeCriticalSection\0\0|GetNumaNodeProcessorMask\0\0|strtok\0\0|swscanf\0\0|strncpy\0\0|_wfopen\0\0"s,
     "157 _wfopen_s -> _wfopen\n"
     "147 strncpy_s -> strncpy\n"
     "137 swscanf_s -> swscanf\n"
     "128 strtok_s -> strtok\n"
     "101 GetNumaNodeProcessorMaskEx -> GetNumaNodeProcessorMask\n"
     "73 InitializeConditionVariable -> InitializeCriticalSection\n"
     "50 SetThreadGroupAffinity -> SetThreadAffinityMask\n"
     "25 SleepConditionVariableCS -> LeaveCriticalSection\n"
     "0 WakeAllConditionVariable -> EnterCriticalSection\n"},
};

void PrintTo(const PatchCase& c, std::ostream* os)
{
    *os << c.name;
}

class ApiPatchCases : public testing::TestWithParam<PatchCase>
{
};

// GoogleTest accepts letters, digits and underscores in these names, so "repeated name" becomes
// repeated_name. Names must be unique, and two cases that differ just in punctuation would clash.
std::string caseName(const testing::TestParamInfo<PatchCase>& info)
{
    std::string name = info.param.name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

// Sets a file's modification time to one day before now and returns it.
fs::file_time_type ageFile(const fs::path& path)
{
    const auto past = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(path, past);
    // Read back, since the file system may store the time more coarsely than the clock gives it,
    // and the later comparison is for equality.
    return fs::last_write_time(path);
}

} // namespace

TEST_P(ApiPatchCases, patchesTheExactBytesAndReportsEachReplacement)
{
    const PatchCase& c = GetParam();
    // Patching keeps the file's length, so a row with a miscounted zero stops here.
    ASSERT_EQ(c.input.size(), c.expected.size());
    const fs::path file = testsupport::makeTempDir() / "module.dll";
    writeFileBytes(file, c.input);

    const PatchRun run = runPatch({file.string()});

    EXPECT_EQ(run.exitCode, ApiPatchDone) << run.err;
    EXPECT_EQ(readFileBytes(file), c.expected);
    EXPECT_EQ(run.out, c.lines);
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(Files, ApiPatchCases, testing::ValuesIn(kCases), caseName);

// Files without a complete name are not written at all: same bytes, same
// modification time, nothing printed.
TEST(ApiPatch, leavesFilesWithoutNamesUntouched)
{
    // The last two end one byte short of strtok_s and _wfopen_s, so a match on a partial name at
    // the end of the file would show here.
    const std::string inputs[] = {""s, "str"s, "nothing to see\0here"s, "xx strtok_"s, "_wfopen_"s};
    for (const std::string& input : inputs) {
        const fs::path file = testsupport::makeTempDir() / "plain.bin";
        writeFileBytes(file, input);
        const auto written = ageFile(file);

        const PatchRun run = runPatch({file.string()});

        EXPECT_EQ(run.exitCode, ApiPatchDone);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(readFileBytes(file), input);
        EXPECT_EQ(fs::last_write_time(file), written);
    }
}

// None of the new names contains an old one, so the first run leaves nothing for the second to
// find.
TEST(ApiPatch, secondRunChangesNothing)
{
    const fs::path file = testsupport::makeTempDir() / "twice.bin";
    writeFileBytes(file, "call strtok_s then WakeAllConditionVariable\0"s);
    ASSERT_EQ(runPatch({file.string()}).exitCode, ApiPatchDone);
    const std::string once = readFileBytes(file);

    const PatchRun second = runPatch({file.string()});

    EXPECT_EQ(second.exitCode, ApiPatchDone);
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(readFileBytes(file), once);
}

// The file is patched where it is: through a symbolic link, seen by its
// hard links, with its mode kept.
TEST(ApiPatch, patchesTheFileItself)
{
    // A patch written to a new file and renamed over the given path would replace the symbolic
    // link and leave the hard link with the old bytes.
    const fs::path dir = testsupport::makeTempDir();
    const fs::path file = dir / "lib.so";
    const fs::path symlink = dir / "lib.so.1";
    const fs::path hardLink = dir / "copy.so";
    writeFileBytes(file, "..strncpy_s..");
    fs::permissions(file,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::owner_exec,
                    fs::perm_options::replace);
    const auto mode = fs::status(file).permissions();
    fs::create_symlink("lib.so", symlink);
    fs::create_hard_link(file, hardLink);

    const PatchRun run = runPatch({symlink.string()});

    EXPECT_EQ(run.exitCode, ApiPatchDone) << run.err;
    EXPECT_TRUE(fs::is_symlink(symlink));
    EXPECT_EQ(readFileBytes(file), "..strncpy\0\0.."s);
    EXPECT_EQ(readFileBytes(hardLink), "..strncpy\0\0.."s);
    EXPECT_EQ(fs::status(file).permissions(), mode);
}

TEST(ApiPatch, rejectsMissingArgumentAndUnopenableFiles)
{
    const fs::path dir = testsupport::makeTempDir();
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    EXPECT_EQ(runPatch({}).exitCode, ApiPatchNoFileArgument);
    EXPECT_EQ(runPatch({(dir / "missing.dll").string()}).exitCode, ApiPatchOpenFailed);
    EXPECT_FALSE(fs::exists(dir / "missing.dll"));
    EXPECT_EQ(runPatch({dir.string()}).exitCode, ApiPatchOpenFailed);
    // Opening a FIFO just for reading normally blocks until a writer comes, and none does here, so
    // the refusal must come without such a wait.
    const PatchRun onFifo = runPatch({fifo.string()});
    EXPECT_EQ(onFifo.exitCode, ApiPatchOpenFailed);
    EXPECT_NE(onFifo.err.find("not a regular file"), std::string::npos) << onFifo.err;
}

// Root may write any file, so as root the patch runs as another user who
// owns the read-only file.
TEST(ApiPatch, readOnlyFileIsRefusedAndUnchanged)
{
    const bool asOtherUser = testsupport::OtherUser::available();
    const fs::path file = (asOtherUser ? testsupport::makeSharedTempDir("ro") : testsupport::makeTempDir()) / "ro.dll";
    writeFileBytes(file, "strtok_s");
    fs::permissions(file, fs::perms::owner_read, fs::perm_options::replace);

    PatchRun run{};
    if (asOtherUser) {
        // The mode gives read access to the owner alone, so the other user must own the file to be
        // able to read it; the refusal then concerns writing.
        ASSERT_EQ(::chown(file.c_str(), testsupport::OtherUser::Id, testsupport::OtherUser::Id), 0);
        std::string report;
        // The result comes back as text: the exit code on the first line, then the error output,
        // which may hold line breaks itself because the split is at the first one.
        ASSERT_EQ(testsupport::OtherUser::run(
                      [&](std::string& out) {
                          const PatchRun inChild = runPatch({file.string()});
                          out = std::to_string(inChild.exitCode) + "\n" + inChild.err;
                          return 0;
                      },
                      &report),
                  0);
        const auto lineEnd = report.find('\n');
        ASSERT_NE(lineEnd, std::string::npos) << report;
        run.exitCode = std::stoi(report.substr(0, lineEnd));
        run.err = report.substr(lineEnd + 1);
    } else {
        run = runPatch({file.string()});
    }

    EXPECT_EQ(run.exitCode, ApiPatchOpenFailed);
    EXPECT_NE(run.err.find(file.string()), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Permission denied"), std::string::npos) << "refused for its mode: " << run.err;
    EXPECT_EQ(readFileBytes(file), "strtok_s");
}
