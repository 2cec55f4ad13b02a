#pragma once

// libClipDecode.so: media facts and thumbnails through the FFmpeg
// libraries, conversion to MP4 (videos) or MP3 (songs) and preview through the ffmpeg and ffplay
// programs. The caller gets the library's single object from
// FP_GetDecInstance and owns every record it passes.

#include "ToolRunState.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct TaskProgressBlock;

// Facts of one media file. Fields of a stream the file lacks keep the
// caller's values.
struct MediaFileInfo
{
    std::wstring callerText; // the caller's own; not touched
    std::wstring containerName; // long name of the input format
    int64_t bitRate = 0; // bits per second
    int64_t duration = 0; // microseconds; 0 when unknown
    bool hasVideo = false; // a video decoder could be opened
    bool hasAudio = false; // an audio decoder could be opened
    int32_t width = 0;
    int32_t height = 0;
    float frameRate = 0; // the video stream's base frame rate
    std::wstring videoCodecName;
    std::wstring pixelFormatName;
    std::wstring audioCodecName;
    int32_t sampleRate = 0;
    int32_t frameSize = 0; // samples per channel in one frame
    int32_t channels = 0;
    int32_t blockAlign = 0;
    std::vector<unsigned char> thumbnail; // JPEG, or the cover picture's own bytes
    std::map<std::wstring, std::wstring> metadata; // the container's tags
};

// What a file holds, read as the songs' and videos' containers are read,
// within a bounded time: the one answer that the import, the conversions
// and the program's scans take.
struct MediaContent
{
    bool opened = false; // it read as media within its time
    bool sound = false; // a stream of sound whose first frames decode
    bool pictures = false; // a stream of moving pictures (a cover is none) whose first picture decodes
    int64_t length = 0; // microseconds the file states; 0 when unknown
    std::map<std::wstring, std::wstring> tags; // the container's tags, else its sound stream's
    bool stalled = false; // not read within its time: reads stall where it lies

    // Sound and no moving pictures: a song, whatever its container.
    bool soundAlone() const { return sound && !pictures; }
};

// Why a conversion failed.
enum TranscodeFailure : int32_t
{
    TranscodeNoFailure = 0,
    // the source cannot be read as media, ffmpeg failed on it, or its output
    // holds no sound (a song) or nothing at all (a video)
    TranscodeFailed = 1,
    // the conversion folder is full, or the output grew beyond the room it
    // has there (which was smaller than maxOutputBytes)
    TranscodeNoSpace = 2,
    TranscodeTooLarge = 3, // the output grew beyond maxOutputBytes
    // ffmpeg met decode errors (a concealed picture among them), or the
    // output holds well less (more than a second and more than 1 %) sound
    // or pictures than the source should: the length its header states,
    // else, in a container whose clock runs steadily, the span of its
    // timestamps, else what its packets state they hold
    TranscodeDamaged = 4,
    // ffmpeg, or the guard that runs it, was ended by a signal someone sent
    // (a kill, a logout): the file may convert another time
    TranscodeStopped = 5,
};

// Request and status of one conversion.
class CKvTranscodePara
{
public:
    CKvTranscodePara() = default;
    CKvTranscodePara(const CKvTranscodePara&) = default;
    CKvTranscodePara& operator=(const CKvTranscodePara&) = default;
    virtual ~CKvTranscodePara() = default;

    void reset() { *this = CKvTranscodePara(); }

    std::wstring srcPath; // the video or song to convert
    std::wstring dstPath; // the MP4 or MP3 the conversion writes, filled when it starts
    int32_t progress = 0; // percent, the last value written
    int32_t state = ToolRunNone; // a ToolRunState value
    int32_t profile = 1; // ffmpeg's argument set: 1 MPEG-4, 2 Xvid
    TaskProgressBlock* progressBlock = nullptr; // caller-owned, may be null
    // The caller's open descriptor of srcPath, which the conversion reads
    // instead of the path (it stays the caller's); -1: srcPath is opened.
    int32_t sourceFd = -1;
    // The output's largest size in bytes; the conversion stops and fails
    // once it would grow beyond. -1: no bound (0 is one). The room of the
    // conversion folder bounds it as well.
    int64_t maxOutputBytes = -1;
    // Why the conversion failed; kept when a failure resets the record, until
    // the next conversion starts.
    int32_t failure = TranscodeNoFailure;
};

class IKvDecodeInterface
{
public:
    virtual ~IKvDecodeInterface() = default;
    // maxKeyFrames above 0: key frames tried for a thumbnail; quality 1-100: JPEG quality.
    virtual void SetThumbnailOptions(int maxKeyFrames, int quality) = 0;
    // Fills *info; on false *errorText tells why.
    virtual bool GetMediaInfo(std::wstring path, MediaFileInfo* info, std::wstring* errorText) = 0;
    // Fills *content. The read runs on a thread of its own and holds no lock
    // of the library, so a read that stalls in the kernel (a mount whose
    // server went away) holds up nobody but its caller, and the caller only
    // until the bound passes (3 s) or stopped() answers true (asked every
    // 50 ms or so; an empty function: never); then it answers false and the
    // read is left to end on its own. False when it does not read as media;
    // *errorText tells why.
    virtual bool GetContent(std::wstring path, MediaContent* content, const std::function<bool()>& stopped,
                            std::wstring* errorText) = 0;
    // Starts converting para->srcPath in the background and fills
    // para->dstPath, a file of the conversion folder under a name of its
    // own. The source is opened once (or taken from para->sourceFd) and
    // ffmpeg reads that open file, only as a song or a video (never as a
    // playlist that names other files). False for a music file, a file
    // whose first frames of sound or pictures do not decode (GetContent,
    // within its bound), while another conversion runs, or when none can
    // start; para->failure then tells why.
    virtual bool TranscodeToMP4(CKvTranscodePara* para) = 0;
    // The same for a music file, converted into an MP3 (profile is not
    // read): a file named as music, or one of sound alone (no moving
    // pictures), whose first frames of sound decode. False for any other
    // file or one that cannot be read.
    virtual bool TranscodeToMP3(CKvTranscodePara* para) = 0;
    virtual bool IsTranscoding() = 0;
    // Copies the current conversion's record into *out; returns out.
    virtual CKvTranscodePara* GetTranscodePara(CKvTranscodePara* out) = 0;
    // Stops the running conversion, waits for it and deletes its output.
    virtual void CancelTranscode() = 0;
    // Opens a preview window of the video with ffplay.
    virtual bool PreviewVideo(std::wstring path) = 0;
};

extern "C" IKvDecodeInterface* FP_GetDecInstance();

// The library's file in the bin folder and the name of FP_GetDecInstance,
// for those that load it at run time.
inline constexpr char ClipDecodeLibraryFile[] = "libClipDecode.so";
inline constexpr char ClipDecodeFactoryName[] = "FP_GetDecInstance";
