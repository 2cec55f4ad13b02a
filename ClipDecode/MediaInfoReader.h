#pragma once

#include "ClipDecodeInterface.h"
#include "JpegEncoder.h"
#include "LibavApi.h"

#include <filesystem>
#include <functional>

struct ThumbnailOptions
{
    int maxKeyFrames = 20; // key frames tried before giving up
    int quality = 85; // JPEG quality, 1-100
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

    // The length the file states when it opens as media, in microseconds;
    // 0 when it does not open or states none.
    int64_t duration(const std::filesystem::path& file);

private:
    bool open(const std::filesystem::path& file);
    void pickStreams();
    AVCodecContext* openDecoder(int stream);
    void fillFacts(MediaFileInfo& info) const;
    void readTags(MediaFileInfo& info) const;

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
};

// The name that GetMediaInfo gives a pixel format.
std::wstring pixelFormatName(int format);
