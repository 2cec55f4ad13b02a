#pragma once

// Holds the device library's category loads (the backups) until the test
// lets them go, and answers progress for held loads as the test sets it.
// It stands in front of DevBridge_LoadCategory, DevBridge_GetProgress and
// DevBridge_Cancel of this test program; everything not held goes through to
// the library. Cancelling a held load ends it with the status Cancelled.

#include <cstdint>

namespace backupgate {

constexpr uint32_t Cancelled = 0xE0002;

// From now on loads wait until release() or their cancel.
void hold();
// Lets every held and later load through to the library.
void release();
// Loads waiting now.
int waiting();
// Op of the load that waits, -1 when none.
int32_t waitingOp();
// What GetProgress reports for a waiting load.
void setProgress(int64_t done, int64_t total);

} // namespace backupgate
