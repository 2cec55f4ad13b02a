// How much a conversion may write: the caller's bound or the room of the
// folder it writes into, whichever is smaller; a caller without a bound
// still gets the folder's. The folder's room keeps a twentieth of its file
// system free, never more than 256 MiB.

#include "ConversionRoom.h"
#include "UniqueFd.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fcntl.h>
#include <functional>
#include <sys/statvfs.h>

namespace {

// What the folder's file system has free, and what a conversion leaves of it.
struct Folder
{
    int64_t free;
    int64_t kept;
};

// Other programs write there meanwhile: the cases near the kept part stay
// this far from it.
constexpr int64_t Margin = int64_t(16) << 20;
// A case the file system has too little room for.
constexpr int64_t NotHere = -2;

struct Room
{
    const char* name;
    std::function<int64_t(const Folder&)> caller; // the caller's bound; -1 none, or NotHere
    bool byFolder; // whether the folder's room must be the bound
};

void PrintTo(const Room& room, std::ostream* out)
{
    *out << room.name;
}

class ConversionRoom : public ::testing::TestWithParam<Room>
{
};

TEST_P(ConversionRoom, IsTheSmallerOfTheCallersAndTheFolders)
{
    const kvplatform::UniqueFd folder(
        ::open(testsupport::makeTempDir("room").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(folder.valid());
    struct statvfs fileSystem = {};
    ASSERT_EQ(::fstatvfs(folder.get(), &fileSystem), 0);
    const auto unit = static_cast<int64_t>(fileSystem.f_frsize);
    const Folder shown{static_cast<int64_t>(fileSystem.f_bavail) * unit,
                       std::min(static_cast<int64_t>(fileSystem.f_blocks) * unit / 20, int64_t(256) << 20)};
    const int64_t caller = GetParam().caller(shown);
    if (caller == NotHere)
        GTEST_SKIP() << "the temporary folder's file system has less than " << (shown.kept + Margin) << " bytes free";

    const ConversionBound bound = conversionBound(caller, folder.get());
    EXPECT_EQ(bound.byFolder, GetParam().byFolder);
    if (GetParam().byFolder) {
        EXPECT_GE(bound.bytes, 0) << "a bound, never none";
        EXPECT_LT(bound.bytes, shown.free) << "some of the folder is kept for the other programs";
        EXPECT_NEAR(static_cast<double>(bound.bytes), static_cast<double>(shown.free - shown.kept),
                    static_cast<double>(Margin));
    } else {
        EXPECT_EQ(bound.bytes, caller);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, ConversionRoom,
    ::testing::Values(
        Room{"NoneGiven", [](const Folder&) { return int64_t(-1); }, true},
        Room{"MoreThanTheFolderHas", [](const Folder& f) { return f.free + 1; }, true},
        Room{"NoRoomAtAll", [](const Folder&) { return int64_t(0); }, false},
        Room{"AMegabyte", [](const Folder&) { return int64_t(1) << 20; }, false},
        // All the folder has but what is kept, or a little more.
        Room{"AllButTheKeptPart",
             [](const Folder& f) { return f.free >= f.kept + Margin ? f.free - f.kept - Margin : NotHere; }, false},
        Room{"IntoTheKeptPart", [](const Folder& f) { return f.free - f.kept + Margin; }, true}),
    [](const ::testing::TestParamInfo<Room>& info) { return std::string(info.param.name); });

} // namespace
