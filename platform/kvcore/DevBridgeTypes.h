#pragma once

// The types that cross the device-library boundary besides ids and values:
// the event sink, the result of a transfer, a download record, the
// transcoding choice. The entry points over them are in DevBridge.h.

#include "DevBridgeNames.h"
#include "KvID.h"
#include "KvVarValue.h"
#include "TaskProgress.h"

#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <string>

// The event codes handed to IKvSink::onEvent.
enum DevEvent : int
{
    DevInsert = 0,
    DevReady = 1,
    DevOffLine = 2,
};

// Receives device events on the library's thread. device is the one-segment
// id of the device index. The program answers 0.
class IKvSink
{
public:
    virtual ~IKvSink() = default;
    virtual int onEvent(const CKvID& device, int event) = 0;
};

// Why a file of a transfer failed, where the library tells more than its
// data type.
enum class FailReason : int32_t
{
    Unknown = 0,
    Unreadable, // no regular file, outside its folder, or its read failed
    TooLarge, // larger than the readers take
    OtherCategory, // a page of another category among the pages of a series
    PageMissing, // a page of a series is not beside the others
    NoRecords, // a page that holds no records of its category
    Damaged, // a song or video that cannot be decoded whole
    Changed, // grew, shrank or was written while it was read
    NoSpace, // its conversion found no room on the device
    Unconvertible, // no media the conversion knows
    NoSpaceOnPc, // its conversion found no room in the PC's temporary folder
    DeviceLost, // a device of the transfer was unplugged before it was stored
    Cancelled, // the transfer was cancelled before it was stored
    Stopped, // its conversion was ended from outside (its program killed)
    NotPicture, // a photo that the picture reader does not read as a picture
};

// What one finished transfer did, per data type.
struct OperationResult
{
    std::map<int, int> countPerType; // data type -> items transferred
    std::map<int, std::list<std::wstring>> failedPerType; // data type -> failed file names, in order
    // data type -> failed file name -> why, for the failed files whose reason is known
    std::map<int, std::map<std::wstring, FailReason>> failedReasons;
    // An export's dated folder, which holds what it wrote; empty when it made none.
    std::wstring exportFolder;
};

// A PC file to import, with what a scan already read of it: whether it
// holds sound alone, as the video library's reader answered (unset: not
// read; the import reads a video container's content itself).
struct ImportFile
{
    std::wstring path;
    std::optional<bool> soundAlone;
};

// One entry of the video download history.
struct DownloadRecord
{
    int32_t taskId = -1;
    int32_t deviceId = -1; // device index, -1 for the PC
    std::wstring url;
    std::wstring folder; // target folder
    std::wstring fileName;
    std::wstring thumbnailPath;
    int64_t fileSize = 0; // bytes
    int32_t state = 0; // 0 waiting; 2 failed or cancelled; 3 finished
    std::wstring failure; // failed: the downloader's word of why; empty when it gave none
};

// The values of one object read by DevBridge_GetAttributesOfMany: the id as
// the caller named it (a listed child: relative to the parent), 0 with one
// value per key in key order, or the status that object alone answered and no
// values.
struct ObjectValues
{
    CKvID id;
    DevBridgeStatus status = 0;
    std::list<CKvVarValue> values;
};

// Transcoding choice for videos copied to a device.
enum TranscodeMode : int
{
    TranscodeSkip = 0,
    TranscodeBestQuality = 1,
    TranscodeSmallest = 2,
};
