#pragma once

// The library's own failure codes, combined with the ordinal of the entry
// point that failed as the place (makeStatus in DevBridge.h).

#include "DevBridge.h"

namespace devbridge {

enum Code : uint32_t
{
    CodeCancelled = DevStatusCancelled, // a cancelled copy answers this whole status
    CodeTranscodeSkipped = 17, // a video was left out because transcoding is off
    CodeNotInitialised = 0x40,
    CodeBadId = 0x41,
    CodeNoDevice = DevCodeNoDevice, // no such device, or it is not connected
    CodeBadKey = 0x43,
    CodeBadValue = 0x44,
    CodeReadFailed = 0x45,
    CodeWriteFailed = 0x46,
    CodeStorageFull = 0x47,
    CodeDeviceGone = DevCodeDeviceGone, // unplugged during the operation
    CodeUnsupported = 0x4A,
    CodeBadName = 0x4B,
    CodeBackupNeeded = 0x4C, // a backup category was not loaded yet
    CodeWrongPassword = 0x4D,
    CodeBadArgument = 0x4E,
    CodeNotTrusted = 0x4F, // content asked before the device trusts this PC
    CodePairingDenied = 0x26,
    CodeDataSyncOn = 0x50, // the category is kept in iCloud
    CodeNoDownloader = 0x51, // the video download library is missing
    CodeBusy = 0x52,
    CodeBackupFailed = 0x53, // the device backup behind voicemail or messages failed
    CodeChangedWhileRead = 0x54, // a transfer's source file grew, shrank or was written while it was copied
    CodeDamaged = 0x55, // a converted song or video could not be decoded whole
    CodeConversionStopped = 0x56, // a conversion's program was ended from outside
};

// Ordinals of the entry points, the place of their failures.
enum Place : uint32_t
{
    PlaceInit = 1,
    PlaceGetChildren = 3,
    PlaceSetAttribute = 6,
    PlaceCreateChild = 12,
    PlaceDeleteObject = 13,
    PlaceLoadCategory = 14,
    PlaceImport = 15,
    PlaceExport = 16,
    PlaceCopy = 17,
    PlaceCancel = 18,
    PlaceGetProgress = 19,
    PlaceCountChildren = 20,
    PlaceOpenDevice = 21,
    PlaceCloseDevice = 22,
    PlaceDeleteItems = 23,
    PlaceAddToContainer = 26,
    PlaceCommit = 27,
    PlaceGetAttributes = 28,
    PlaceSetAttributes = 29,
    PlaceGetResult = 30,
    PlaceAddDownload = 31,
    PlaceRunDownload = 32,
    PlaceDownloadInfo = 33,
    PlaceDownloadHistory = 34,
    PlaceRemoveDownload = 35,
    PlaceDownloadDir = 36,
    PlaceResetDownload = 37,
    PlaceDeviceValues = 38,
    PlaceAttributesOfMany = 40,
};

// A status of the library that carries only the code; the entry point adds its place.
struct Failure
{
    uint32_t code = 0;
    int error = 0; // the errno behind it, for the log; 0 when none
    explicit operator bool() const { return code != 0; }
};

inline DevBridgeStatus placed(Place place, uint32_t code)
{
    return code == 0 ? 0 : makeStatus(place, code);
}

} // namespace devbridge
