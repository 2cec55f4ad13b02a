#pragma once

// How much a conversion may write: no more than the room its caller gives
// it (the device's free space) nor than the room of the folder it writes
// into, the PC's temporary folder, whichever is smaller.

#include <cstdint>

struct ConversionBound
{
    int64_t bytes = -1; // -1: no bound; 0 is one (no room at all)
    bool byFolder = false; // the folder's room is the bound: it was the smaller
};

// callerBytes: the caller's bound (-1: none). The folder's room is what its
// file system has free for this user, less what is kept for the other
// programs that write there; the folder gives no bound when its file system
// cannot be asked.
ConversionBound conversionBound(int64_t callerBytes, int folderFd);
