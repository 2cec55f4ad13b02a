/*
 * Checks a loader that takes shared libraries from the folder its own library lies in and answers
 * with either a symbol's address or a failure text. The last test asks the system's loader
 * directly whether the process has just one copy, and must run before anything else in the process
 * has loaded that library.
 */
#include "SiblingLoader.h"

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <ostream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(SiblingLoader, TheFolderIsTheBinFolderThisLibraryLiesIn)
{
    const fs::path folder = kvcore::siblingFolder();
    EXPECT_TRUE(folder.is_absolute()) << folder;
    // Compares the folders themselves, not their spelling, so a link or a closing slash makes no
    // difference.
    EXPECT_TRUE(fs::equivalent(folder, testsupport::suiteProgram("")));
}

struct Load
{
    const char* name;
    const char* file;
    const char* symbol;
    bool found;
    const char* failure; // what the failure says after the path; "" when found
};

// GoogleTest finds this by its name and signature and uses it to print a failing case.
void PrintTo(const Load& load, std::ostream* out)
{
    *out << load.file << " " << load.symbol;
}

class SiblingLoaderCase : public ::testing::TestWithParam<Load>
{
};

TEST_P(SiblingLoaderCase, FindsWhatTheBinFolderHolds)
{
    const Load& load = GetParam();
    const kvcore::SiblingSymbol symbol = kvcore::loadSiblingSymbol(load.file, load.symbol);
    EXPECT_EQ(symbol.address != nullptr, load.found);
    const std::string path = kvcore::siblingFolder() + "/" + load.file;
    // A failure must begin with the path and the expected words; rfind with position 0 matches
    // only at the start. What follows is left open, as the reason for a failed load varies.
    if (load.found)
        EXPECT_EQ(symbol.failure, "");
    else
        EXPECT_EQ(symbol.failure.rfind(path + load.failure, 0), 0u) << symbol.failure;
}

INSTANTIATE_TEST_SUITE_P(
    Loads, SiblingLoaderCase,
    ::testing::Values(Load{"Library", "libClipDecode.so", "FP_GetDecInstance", true, ""},
                      Load{"MissingSymbol", "libClipDecode.so", "FP_NoSuchEntry", false, " has no FP_NoSuchEntry"},
                      Load{"MissingLibrary", "libNoSuchLibrary.so", "FP_GetDecInstance", false, " cannot be loaded: "}),
    [](const ::testing::TestParamInfo<Load>& info) { return std::string(info.param.name); });

// Whoever loads first, the process holds the one copy of the bin folder:
// a later load by the file's full path finds it, and so does every later
// load through the loader.
TEST(SiblingLoader, EveryLoadGetsTheOneCopyOfTheBinFolder)
{
    const std::string path = testsupport::suiteProgram("libClipDecode.so").string();
    // With RTLD_NOLOAD the call only asks: it gives null if the library is not in the process and
    // loads nothing.
    ASSERT_EQ(::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "loaded before the case";
    const kvcore::SiblingSymbol first = kvcore::loadSiblingSymbol("libClipDecode.so", "FP_GetDecInstance");
    ASSERT_NE(first.address, nullptr) << first.failure;

    Dl_info info{};
    // Leads from the address back to the file it was loaded from.
    ASSERT_NE(::dladdr(first.address, &info), 0);
    EXPECT_TRUE(fs::equivalent(info.dli_fname, path)) << info.dli_fname;
    // Success adds a reference even with RTLD_NOLOAD, which the dlclose below gives back.
    void* byPath = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(byPath, nullptr);
    EXPECT_EQ(::dlsym(byPath, "FP_GetDecInstance"), first.address);
    ::dlclose(byPath);
    EXPECT_EQ(kvcore::loadSiblingSymbol("libClipDecode.so", "FP_GetDecInstance").address, first.address);
}

} // namespace
