// The ApiPatch program itself: exit codes as the shell sees them, and
// failures part-way that must leave the file as it was.
#include "support/ChildProcess.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

fs::path apiPatchProgram()
{
    return testsupport::suiteProgram("ApiPatch");
}

// Runs ApiPatch on file under the given shell limits ("ulimit ...").
int runLimited(const std::string& limits, const fs::path& file)
{
    return testsupport::runProgram(
        "/bin/sh", {"-c", limits + "; exec \"$0\" \"$1\" >/dev/null 2>&1", apiPatchProgram().string(), file.string()});
}

} // namespace

TEST(ApiPatchProgram, exitCodesAsTheShellSeesThem)
{
    const fs::path dir = testsupport::makeTempDir();
    const fs::path file = dir / "a.bin";
    testsupport::writeFileBytes(file, "x strtok_s");

    EXPECT_EQ(testsupport::runProgram(apiPatchProgram(), {}), 255);
    EXPECT_EQ(testsupport::runProgram(apiPatchProgram(), {(dir / "none").string()}), 253);
    EXPECT_EQ(testsupport::runProgram(apiPatchProgram(), {file.string(), "ignored"}), 0);
    EXPECT_EQ(testsupport::readFileBytes(file), std::string("x strtok\0\0", 10));
}

// The second replacement cannot be written (it lies past the file size
// limit): the first one is undone, and the file is as it was.
TEST(ApiPatchProgram, failedWriteLeavesFileUnchanged)
{
    const fs::path file = testsupport::makeTempDir() / "big.dll";
    std::string contents(64 * 1024, 'x');
    contents.replace(10, 8, "strtok_s");
    contents.replace(contents.size() - 9, 9, "swscanf_s");
    testsupport::writeFileBytes(file, contents);

    EXPECT_EQ(runLimited("trap '' XFSZ; ulimit -f 16", file), 251);
    EXPECT_EQ(testsupport::readFileBytes(file), contents);
}
