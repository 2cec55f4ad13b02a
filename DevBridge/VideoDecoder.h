#pragma once

// The video conversion library (libClipDecode.so of the bin folder,
// SiblingLoader.h), loaded on first use: thumbnails of videos and songs, and
// conversion of videos the device cannot play into MP4, of songs into MP3.

#include "ClipDecodeInterface.h"
#include "DevBridgeTypes.h"
#include "Operation.h"

#include <functional>
#include <mutex>
#include <string>

class IKvDecodeInterface;

namespace devbridge {

// How a conversion ended: 0, or the code of its failure and the reason the
// result names it with.
struct ConversionOutcome
{
    uint32_t code = 0;
    FailReason reason = FailReason::Unknown;
};

// The output of a conversion, kept with the conversion library's turn
// until this goes: then it is deleted and the next conversion may start.
class ConvertedFile
{
public:
    ConvertedFile() = default;
    ~ConvertedFile();
    ConvertedFile(const ConvertedFile&) = delete;
    ConvertedFile& operator=(const ConvertedFile&) = delete;

    bool valid() const { return !m_path.empty(); }
    const std::string& path() const { return m_path; }

private:
    friend class VideoDecoder;
    std::unique_lock<std::mutex> m_turn;
    IKvDecodeInterface* m_decode = nullptr;
    std::string m_path;
};

// What a song or video tells of itself: its length and the texts its tags
// give (ID3, Vorbis and FLAC comments, MP4 atoms, ASF); empty texts where
// it gives none.
struct MediaFacts
{
    int64_t lengthMs = 0; // 0 when it cannot be read
    std::wstring title;
    std::wstring artist;
    std::wstring album;
};

// What a PC file holds (ClipDecodeInterface.h), or why it could not be read.
struct FileContent
{
    bool read = false;
    bool stalled = false; // not read within the library's bound of time
    MediaContent held;
    std::wstring failure; // why not read

    bool soundAlone() const { return read && held.soundAlone(); }
    // Sound whose first frames decode: what a song holds.
    bool song() const { return read && held.sound; }
    // The facts its record shows: its tags' texts and the length it states.
    MediaFacts facts() const;
};

class VideoDecoder
{
public:
    static VideoDecoder& instance();

    // A JPEG of a key frame or the cover picture; empty when there is none.
    std::string thumbnail(const std::string& path);
    // What the open file holds, read within the conversion library's bound
    // (GetContent) or until stopped() answers true.
    FileContent content(int fd, const std::function<bool()>& stopped);
    // Converts the open file source (the PC file path, whose name tells its
    // kind) into an MP4 (mode: TranscodeBestQuality or TranscodeSmallest), a
    // song into an MP3, of at most maxBytes (the device's room; the
    // conversion folder's bounds it too), while op shows the transcoding
    // phase and may cancel; output receives the new file. Code 0, or why not:
    // CodeCancelled, CodeStorageFull (NoSpace: the output would be larger
    // than maxBytes; NoSpaceOnPc: than the conversion folder's room),
    // CodeDamaged, CodeUnsupported (no media it can convert, or no library).
    // A run that is not kept in output is ended before this returns: its
    // output deleted, its threads joined.
    ConversionOutcome transcode(int source, const std::string& path, bool song, int mode, int64_t maxBytes,
                                Operation& op, ConvertedFile& output);

private:
    VideoDecoder() = default;
    IKvDecodeInterface* load();

    std::mutex m_loadMutex;
    bool m_loaded = false;
    IKvDecodeInterface* m_decode = nullptr;
    std::mutex m_turn; // one conversion at a time
};

} // namespace devbridge
