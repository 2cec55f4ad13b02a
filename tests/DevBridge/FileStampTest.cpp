// Whether an open file still holds what was read of it since it was
// stamped: another file, size or modification time says no; a change time
// that moved alone leaves it to the bytes, which count only while nothing
// writes the file.

#include "FileCopier.h"
#include "UniqueFd.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace fs = std::filesystem;
using devbridge::FileStamp;

TEST(StillAsStamped, TheBytesTellOnlyAChangeTimeThatMovedAlone)
{
    enum class Bytes
    {
        Same,
        Other,
        GrownWhileCompared, // the same, but the file grows while they are read
    };
    struct Case
    {
        const char* what;
        std::function<void(FileStamp&)> before; // the stamp as it was when the file was read
        Bytes bytes;
        bool still;
        bool bytesAsked;
    };
    const auto changeTimeMoved = [](FileStamp& s) { s.changedNs -= 1; };
    const Case cases[] = {
        {"as stamped", [](FileStamp&) {}, Bytes::Other, true, false},
        {"the change time moved alone, the same bytes", changeTimeMoved, Bytes::Same, true, true},
        {"the change time moved alone, other bytes", changeTimeMoved, Bytes::Other, false, true},
        {"the change time moved alone, written while compared", changeTimeMoved, Bytes::GrownWhileCompared, false,
         true},
        {"the modification time moved",
         [&](FileStamp& s) {
             s.modifiedNs -= 1;
             changeTimeMoved(s);
         },
         Bytes::Same, false, false},
        {"the size changed",
         [&](FileStamp& s) {
             s.size -= 1;
             changeTimeMoved(s);
         },
         Bytes::Same, false, false},
        {"another file", [](FileStamp& s) { s.inode += 1; }, Bytes::Same, false, false},
        {"another device", [](FileStamp& s) { s.device += 1; }, Bytes::Same, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = testsupport::makeTempDir("stamped") / "song.mp3";
        testsupport::writeFileBytes(file, "the bytes read");
        const kvplatform::UniqueFd fd(::open(file.c_str(), O_RDWR | O_CLOEXEC));
        ASSERT_TRUE(fd.valid());
        FileStamp before = devbridge::stampOfOpen(fd.get());
        c.before(before);
        bool asked = false;
        const bool still = devbridge::stillAsStamped(fd.get(), before, [&] {
            asked = true;
            if (c.bytes == Bytes::GrownWhileCompared) {
                EXPECT_EQ(::pwrite(fd.get(), "!", 1, devbridge::stampOfOpen(fd.get()).size), 1);
            }
            return c.bytes != Bytes::Other;
        });
        EXPECT_EQ(still, c.still);
        EXPECT_EQ(asked, c.bytesAsked);
    }
}
