// How much a conversion may write: the caller's bound or the room of the
// folder it writes into, whichever is smaller; a caller without a bound
// still gets the folder's.

#include "ConversionRoom.h"
#include "UniqueFd.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fcntl.h>
#include <sys/statvfs.h>

namespace {

struct Room
{
    const char* name;
    int64_t caller; // the caller's bound; -1 none, -2 more than the folder has
    bool byFolder; // whether the folder's room must be the bound
};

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
    const auto free = static_cast<int64_t>(fileSystem.f_bavail) * static_cast<int64_t>(fileSystem.f_frsize);
    const int64_t caller = GetParam().caller == -2 ? free + 1 : GetParam().caller;

    const ConversionBound bound = conversionBound(caller, folder.get());
    EXPECT_EQ(bound.byFolder, GetParam().byFolder);
    if (GetParam().byFolder) {
        EXPECT_GE(bound.bytes, 0) << "a bound, never none";
        EXPECT_LT(bound.bytes, free) << "some of the folder is kept for the other programs";
    } else {
        EXPECT_EQ(bound.bytes, caller);
    }
}

INSTANTIATE_TEST_SUITE_P(Bounds, ConversionRoom,
                         ::testing::Values(Room{"NoneGiven", -1, true}, Room{"MoreThanTheFolderHas", -2, true},
                                           Room{"NoRoomAtAll", 0, false}, Room{"AMegabyte", 1 << 20, false}),
                         [](const ::testing::TestParamInfo<Room>& info) { return std::string(info.param.name); });

} // namespace
