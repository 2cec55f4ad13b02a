#pragma once

#include "ClipDecodeInterface.h"
#include "JpegEncoder.h"
#include "LibavApi.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <vector>

struct ThumbnailOptions
{
    int maxKeyFrames = 20; // key frames tried before giving up
    int quality = 85; // JPEG quality, 1-100
};

// What one stream of sound or pictures (a cover is neither) spans and
// claims, in microseconds.
struct StreamLength
{
    bool audio = false; // sound; else pictures
    // The durations its packets state, added up; every packet stated one
    // when allStated.
    int64_t held = 0;
    bool allStated = false;
    // From its first timestamp to the end of its last packet.
    int64_t span = 0;
    // The length its header states: the stream's own, else the file's; 0
    // when none is stated, or when the FFmpeg libraries only estimate one:
    // from the first and last timestamps (MPEG program and transport
    // streams, whose clock jumps where two recordings were joined) or from
    // the size and the bit rate.
    int64_t stated = 0;
};

// The lengths of a file's streams, as its header and its packets tell them.
struct PacketLengths
{
    std::vector<StreamLength> streams;
    // Its timestamps run on without jumps (any container but MPEG's), so
    // that each stream's span is what it should hold.
    bool steadyClock = false;
};

// Reads one media file's facts and thumbnail; one object per file.
class MediaInfoReader
{
public:
    // libav must be loaded.
    MediaInfoReader(CKvLibav& libav, ThumbnailOptions options);
    ~MediaInfoReader();
    MediaInfoReader(const MediaInfoReader&) = delete;
    MediaInfoReader& operator=(const MediaInfoReader&) = delete;

    // Fills info; false when the file is no usable media file, with
    // errorCode() telling why (0 when no step named a reason).
    bool read(const std::filesystem::path& file, MediaFileInfo& info);
    int errorCode() const { return m_errorCode; }

    // From now on, a read that has not ended by then, or once stopped()
    // answers true, stops and fails (errorCode() MediaTimedOut).
    void setDeadline(std::chrono::steady_clock::time_point deadline, std::function<bool()> stopped = {})
    {
        m_deadline = deadline;
        m_stopped = std::move(stopped);
    }

    // What the file holds: its header's length and tags, and whether the
    // first frame of its sound and the first picture of its moving pictures
    // decode, read up to MaxContentPackets packets or MaxContentBytes bytes.
    // False when it does not open as media.
    bool content(const std::filesystem::path& file, MediaContent& content);
    // Reads every packet of the file, decoding none; nothing when it does
    // not open as media, or when stopped() answers true.
    std::optional<PacketLengths> packetLengths(const std::filesystem::path& file, const std::function<bool()>& stopped);

private:
    // Opens the file as one of MediaDemuxers, reading only the file itself.
    bool open(const std::filesystem::path& file);
    // FFmpeg's interrupt callback: 1 (stop) once the deadline has passed.
    static int pastDeadline(void* reader);
    void pickStreams();
    // The length the header states for the stream (StreamLength::stated).
    int64_t statedLength(const AVStream& stream) const;
    AVCodecContext* openDecoder(int stream);
    void fillFacts(MediaFileInfo& info) const;
    // The container's tags, or the sound stream's where it has none.
    void readTags(std::map<std::wstring, std::wstring>& tags) const;
    // Decodes packets until the open decoders each gave a frame, or the
    // bounds of content() are reached.
    void decodeFirstFrames(MediaContent& content);

    // Thumbnail sources: a video's first key frame that encodes, the first
    // decodable picture of a music file's cover stream, or the cover
    // picture attached to the file, handed over as it is.
    bool keyFrameThumbnail(MediaFileInfo& info);
    bool decodedCover(MediaFileInfo& info);
    bool attachedCover(MediaFileInfo& info) const;

    // Decodes the video stream's pictures in file order and hands each to
    // onPicture until it returns true or the file ends. False on a decode
    // error.
    bool decodePictures(const std::function<bool(const AVFrame&)>& onPicture);
    bool encodeJpeg(const AVFrame& picture, std::vector<unsigned char>& jpeg);

    CKvLibav& m_libav;
    ThumbnailOptions m_options;
    AVFormatContext* m_format = nullptr;
    int m_videoStream = -1;
    int m_audioStream = -1;
    AVCodecContext* m_video = nullptr; // open video decoder, or null
    AVCodecContext* m_audio = nullptr; // open audio decoder, or null
    int m_errorCode = 0;
    std::optional<std::chrono::steady_clock::time_point> m_deadline;
    std::function<bool()> m_stopped;
};

// The name that GetMediaInfo gives a pixel format.
std::wstring pixelFormatName(int format);
