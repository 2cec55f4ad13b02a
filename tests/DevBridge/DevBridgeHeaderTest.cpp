/*
 * Checks that a status splits into place and code and joins back unchanged, and that a reset
 * progress record holds its initial values.
 */
#include "DevBridge.h"

#include <gtest/gtest.h>

#include <cstring>

// The header stands alone and its status helpers split the statuses the
// program tests into place and code.
TEST(DevBridgeStatus, PlaceAndCode)
{
    struct Case
    {
        DevBridgeStatus status;
        uint32_t place;
        uint32_t code;
    };
    // The place is the upper 16 bits, the code the lower: 0xFFFF0029 gives 0xFFFF and 0x29, with
    // no sign extension.
    const Case cases[] = {
        {0x150, 0, DevCodeAppleSupportMissing}, {makeStatus(0x210, DevCodeMustTrust), 0x210, 0x25},
        {DevStatusStillMissing, 0x210, 0x15},   {StatusDeviceGone, 0xE1F, 1},
        {StatusTrustRefused, 0x135, 1},         {0xFFFF0029u, 0xFFFF, DevCodeSoftwareTooOld},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(statusPlace(c.status), c.place);
        EXPECT_EQ(statusCode(c.status), c.code);
        EXPECT_EQ(makeStatus(c.place, c.code), c.status);
    }
}

TEST(TaskProgressRecord, AFreshRecordReadsInitial)
{
    TaskProgressRecord record;
    // Filled with junk first, so a field that reset() skips can't pass by happening to be zero.
    std::memset(&record, 0x5a, sizeof record);
    record.reset();
    EXPECT_EQ(record.phase, -2);
    EXPECT_EQ(record.itemCount, 0);
    EXPECT_EQ(record.total, 0);
    EXPECT_EQ(record.finished, 0);
    EXPECT_EQ(record.failed, 0);
    EXPECT_EQ(record.name[0], 0);
}
