// The ApiPatch program itself: exit codes as the shell sees them, and
// failures part-way that must leave the file as it was.
#include "support/ChildProcess.h"
#include "support/TestEnv.h"

#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

fs::path apiPatchProgram()
{
    return testsupport::builtProgram("ApiPatch");
}

// Runs ApiPatch on file under the given shell limits ("ulimit ...").
int runLimited(const std::string& limits, const fs::path& file)
{
    return testsupport::runProgram("/bin/sh", {"-c", limits + "; exec \"$0\" \"$1\" >/dev/null 2>&1",
                                               apiPatchProgram().string(), file.string()});
}

std::size_t entriesIn(const fs::path& dir)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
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

// The copy cannot be written in full (file size limit below the file's
// size): nothing of it reaches the file and no temporary file is left.
TEST(ApiPatchProgram, failedWriteLeavesFileUnchanged)
{
    const fs::path dir = testsupport::makeTempDir();
    const fs::path file = dir / "big.dll";
    std::string contents(64 * 1024, 'x');
    contents.replace(10, 8, "strtok_s");
    contents.replace(contents.size() - 9, 9, "swscanf_s");
    testsupport::writeFileBytes(file, contents);

    EXPECT_EQ(runLimited("trap '' XFSZ; ulimit -f 16", file), 251);
    EXPECT_EQ(testsupport::readFileBytes(file), contents);
    EXPECT_EQ(entriesIn(dir), 1u);
}

TEST(ApiPatchProgram, noMemoryForContents)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "sanitizers need more address space than the limit allows";
#endif
    const fs::path file = testsupport::makeTempDir() / "huge.bin";
    testsupport::writeFileBytes(file, "strtok_s");
    fs::resize_file(file, 1ull << 30); // sparse: takes no disk space

    EXPECT_EQ(runLimited("ulimit -v 262144", file), 252);
    EXPECT_EQ(fs::file_size(file), 1ull << 30);
    std::string head(8, '\0');
    std::ifstream(file, std::ios::binary).read(head.data(), 8);
    EXPECT_EQ(head, "strtok_s");
}
