#pragma once

// The video conversion library (libClipDecode.so next to this library),
// loaded by name on first use: thumbnails of videos and songs, and
// conversion of videos the device cannot play into MP4, of songs into MP3.

#include "Operation.h"

#include <mutex>
#include <string>

class IKvDecodeInterface;

namespace devbridge {

class VideoDecoder
{
public:
    enum class Outcome
    {
        Done,
        Failed,
        Cancelled,
        Missing
    };

    static VideoDecoder& instance();

    // A JPEG of a key frame or the cover picture; empty when there is none.
    std::string thumbnail(const std::string& path);
    // The length of a song or video in milliseconds; 0 when it cannot be read.
    int64_t durationMs(const std::string& path);
    // Converts source into an MP4 (mode: TranscodeBestQuality or
    // TranscodeSmallest), a song into an MP3, while op shows the transcoding
    // phase and may cancel; output receives the new file, which the caller
    // removes.
    Outcome transcode(const std::string& source, bool song, int mode, Operation& op, std::string& output);

private:
    VideoDecoder() = default;
    IKvDecodeInterface* load();

    std::mutex m_loadMutex;
    bool m_loaded = false;
    IKvDecodeInterface* m_decode = nullptr;
    std::mutex m_turn; // one conversion at a time
};

} // namespace devbridge
