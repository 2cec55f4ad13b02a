/*
 * Examines one media file through the FFmpeg libraries: read() gathers facts, tags and a
 * thumbnail, content() tests whether sound and moving pictures decode, and packetLengths() adds up
 * what the packets state. All three begin with open(); the first two then pick streams and open
 * decoders. The contexts stay in m_format, m_audio and m_video until the destructor frees them,
 * and nothing resets them between calls, so a reader serves one file and one call. The bindings
 * must be loaded for the reader's whole life, since the destructor uses them too.
 */
#include "MediaInfoReader.h"

#include "ClipCommands.h"
#include "CodePage.h"
#include "KvRegistry.h"
#include "MediaErrors.h"
#include "WideText.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

std::wstring wideName(const char* name)
{
    return name ? widetext::fromUtf8(name) : std::wstring();
}

// FFmpeg presents cover art as a video stream with this flag, so the stream type alone does not
// tell a cover from a film.
bool isAttachedPicture(const AVStream* stream)
{
    return (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
}

int64_t microseconds(int64_t ticks, AVRational base)
{
    // Computed in long double because ticks times AV_TIME_BASE can overflow 64 bits. For example
    // 135000 ticks at 1/90000 give 1500000. The base's denominator must not be 0, which
    // packetLengths() checks first.
    return static_cast<int64_t>(static_cast<long double>(ticks) * base.num * AV_TIME_BASE / base.den);
}

// "HH:MM:SS.fffffffff" in microseconds; 0 when the text is no such time.
int64_t clockTimeMicroseconds(const char* text)
{
    unsigned hours = 0;
    unsigned minutes = 0;
    double seconds = 0;
    // All three fields must be read, and minutes and seconds must be below 60.
    // "00:01:30.500000000" passes and gives 90500000; "00:75:00" gives 0.
    if (std::sscanf(text, "%u:%u:%lf", &hours, &minutes, &seconds) != 3 || minutes > 59 || seconds < 0 || seconds >= 60)
        return 0;
    return (static_cast<int64_t>(hours) * 3600 + minutes * 60) * AV_TIME_BASE
           + static_cast<int64_t>(seconds * AV_TIME_BASE);
}

// What one stream's packets state they hold and span, in its time base.
struct TimeSpan
{
    // The sum of durations, without gaps: packets of 1024 ticks at 0 and 4096 hold 2048 but span
    // 5120.
    int64_t held = 0;
    bool allStated = true;
    int64_t first = AV_NOPTS_VALUE;
    int64_t end = AV_NOPTS_VALUE;

    void add(const AVPacket& packet)
    {
        const int64_t duration = std::max<int64_t>(packet.duration, 0);
        held += duration;
        // One packet without a duration clears this for good, as held may then be too small.
        allStated = allStated && duration > 0;
        // The decoding time stands in for a missing presentation time; a packet with neither
        // counts towards held but not towards the span.
        const int64_t at = packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
        if (at == AV_NOPTS_VALUE)
            return;
        // Packets come in decoding order, where a later one may be shown earlier, so both ends are
        // sought by comparison rather than taken from the first and last packet.
        first = first == AV_NOPTS_VALUE ? at : std::min(first, at);
        end = end == AV_NOPTS_VALUE ? at + duration : std::max(end, at + duration);
    }
    int64_t span() const { return first == AV_NOPTS_VALUE ? 0 : end - first; }
};

// How far content() reads for a first frame of each kind: far enough for
// the sound of a video whose pictures come first, no more.
constexpr int MaxContentPackets = 2048;
// 67108864 bytes, counted over the packets of all streams.
constexpr int64_t MaxContentBytes = 64 << 20;

} // namespace

// The names are fixed texts for the program, not FFmpeg's own: YUVJ420P alone carries a prefix,
// and formats outside the list give "UNKNOWN".
std::wstring pixelFormatName(int format)
{
    switch (format) {
    case AV_PIX_FMT_YUV420P:
        return L"YUV420P";
    case AV_PIX_FMT_YUYV422:
        return L"YUYV422";
    case AV_PIX_FMT_RGB24:
        return L"RGB24";
    case AV_PIX_FMT_BGR24:
        return L"BGR24";
    case AV_PIX_FMT_YUVJ420P:
        return L"PIX_FMT_YUVJ420P";
    default:
        return L"UNKNOWN";
    }
}

MediaInfoReader::MediaInfoReader(CKvLibav& libav, ThumbnailOptions options) : m_libav(libav), m_options(options)
{
}

MediaInfoReader::~MediaInfoReader()
{
    // Either decoder may never have been opened; freeing a null context does nothing.
    m_libav.avcodec().ffavcodec_free_context(&m_video);
    m_libav.avcodec().ffavcodec_free_context(&m_audio);
    if (m_format)
        m_libav.avformat().ffavformat_close_input(&m_format);
}

bool MediaInfoReader::read(const std::filesystem::path& file, MediaFileInfo& info)
{
    if (!open(file))
        return false;
    pickStreams();
    // A sound decoder that fails does not fail the read. It is opened before the picture decoder,
    // so if both fail the code left in m_errorCode is the picture's.
    if (m_audioStream >= 0)
        m_audio = openDecoder(m_audioStream);
    bool result = false;
    if (m_videoStream < 0) {
        m_errorCode = MediaNoVideoStream;
    } else {
        m_video = openDecoder(m_videoStream);
        result = m_video != nullptr;
    }
    // Filled before the thumbnail is tried, so info holds facts and tags even when the result is
    // false, as for a song without a cover.
    fillFacts(info);
    readTags(info.metadata);

    MusicKind music = musicKind(widetext::fromUtf8(file.string()));
    // Only a file that is not music and whose picture decoder opened goes on to the key frames.
    // Wma music has its cover decoded; other music, and a video without a usable decoder, gets the
    // attached picture's bytes. An MP3 with a cover takes that route although its cover opened as
    // a video stream.
    if (!result || music != MusicKind::NotMusic)
        return music == MusicKind::Wma ? decodedCover(info) : attachedCover(info);
    return keyFrameThumbnail(info);
}

bool MediaInfoReader::content(const std::filesystem::path& file, MediaContent& content)
{
    if (!open(file))
        return false;
    // From here on the result is true: missing sound or pictures show only in the content's own
    // fields.
    content.opened = true;
    pickStreams();
    content.length = m_format->duration != AV_NOPTS_VALUE && m_format->duration > 0 ? m_format->duration : 0;
    readTags(content.tags);
    if (m_audioStream >= 0)
        m_audio = openDecoder(m_audioStream);
    // A cover is not decoded here, so a song with artwork does not count as having pictures.
    if (m_videoStream >= 0 && !isAttachedPicture(m_format->streams[m_videoStream]))
        m_video = openDecoder(m_videoStream);
    decodeFirstFrames(content);
    return true;
}

void MediaInfoReader::decodeFirstFrames(MediaContent& content)
{
    CKvAvcodecApi& avcodec = m_libav.avcodec();
    CKvAvutilApi& avutil = m_libav.avutil();
    AVPacket* packet = avcodec.ffav_packet_alloc();
    AVFrame* frame = avutil.ffav_frame_alloc();
    // Whether the decoder gives a frame now; a frame of sound holds samples.
    const auto gives = [&](AVCodecContext* decoder) {
        const bool given = avcodec.ffavcodec_receive_frame(decoder, frame) >= 0
                           && (decoder != m_audio || frame->nb_samples > 0);
        avutil.ffav_frame_unref(frame);
        return given;
    };
    // A kind without an open decoder is not waited for, so a file with sound alone stops at its
    // first sound frame.
    const auto pending = [&] { return (m_audio && !content.sound) || (m_video && !content.pictures); };
    int64_t bytes = 0;
    // The byte limit is tested before each read, so the last packet may carry the total past it.
    for (int count = 0; packet && frame && pending() && count < MaxContentPackets && bytes < MaxContentBytes; ++count) {
        if (m_libav.avformat().ffav_read_frame(m_format, packet) < 0)
            break;
        bytes += packet->size;
        // A frame that does not decode is passed over: the next may.
        if (packet->stream_index == m_audioStream && m_audio && !content.sound
            && avcodec.ffavcodec_send_packet(m_audio, packet) >= 0)
            content.sound = gives(m_audio);
        else if (packet->stream_index == m_videoStream && m_video && !content.pictures
                 && avcodec.ffavcodec_send_packet(m_video, packet) >= 0)
            content.pictures = gives(m_video);
        // Packets of other streams are released here as well; each successful read holds a
        // reference of its own.
        avcodec.ffav_packet_unref(packet);
    }
    // What the decoders still hold back (a picture that waits for the next).
    if (m_audio && !content.sound && avcodec.ffavcodec_send_packet(m_audio, nullptr) >= 0)
        content.sound = gives(m_audio);
    // The null packet ends the input, so a decoder that delays its output gives up the picture it
    // kept back for reordering.
    if (m_video && !content.pictures && avcodec.ffavcodec_send_packet(m_video, nullptr) >= 0)
        content.pictures = gives(m_video);
    avutil.ffav_frame_free(&frame);
    avcodec.ffav_packet_free(&packet);
}

// Walks the whole file without decoding. The result is empty when the file does not open, the
// packet cannot be allocated or the caller stops it; partial sums are not returned. The function
// passed as stopped must be callable, as it is asked after each packet.
std::optional<PacketLengths> MediaInfoReader::packetLengths(const std::filesystem::path& file,
                                                            const std::function<bool()>& stopped)
{
    if (!open(file))
        return std::nullopt;
    std::vector<TimeSpan> spans(m_format->nb_streams); // in each stream's time base
    AVPacket* packet = m_libav.avcodec().ffav_packet_alloc();
    bool read = packet != nullptr;
    while (read && m_libav.avformat().ffav_read_frame(m_format, packet) >= 0) {
        const auto stream = static_cast<std::size_t>(packet->stream_index);
        if (stream < spans.size())
            spans[stream].add(*packet);
        m_libav.avcodec().ffav_packet_unref(packet);
        read = !stopped();
    }
    m_libav.avcodec().ffav_packet_free(&packet);
    if (!read)
        return std::nullopt;
    PacketLengths lengths;
    // Formats with this flag, MPEG-TS among them, may jump in their timestamps, so a span from
    // first to last need not be a playing time.
    lengths.steadyClock = !(m_format->iformat->flags & AVFMT_TS_DISCONT);
    for (unsigned i = 0; i < m_format->nb_streams; ++i) {
        const AVStream& stream = *m_format->streams[i];
        const AVMediaType type = stream.codecpar->codec_type;
        // Covers, subtitles and data streams are left out, and a time base without a positive
        // denominator cannot be converted.
        if (stream.time_base.den <= 0 || isAttachedPicture(&stream)
            || (type != AVMEDIA_TYPE_AUDIO && type != AVMEDIA_TYPE_VIDEO))
            continue;
        lengths.streams.push_back({type == AVMEDIA_TYPE_AUDIO, microseconds(spans[i].held, stream.time_base),
                                   spans[i].allStated, microseconds(spans[i].span(), stream.time_base),
                                   statedLength(stream)});
    }
    return lengths;
}

bool MediaInfoReader::open(const std::filesystem::path& file)
{
    // An absolute path begins with a slash, so FFmpeg cannot take a relative name such as
    // "http:x.mp4" for a URL.
    std::string name = std::filesystem::absolute(file).string();
    CKvAvutilApi& avutil = m_libav.avutil();
    // The context is made here only to carry the interrupt callback, which must be in place before
    // the open starts reading. Otherwise the open allocates one itself.
    if (m_deadline || m_stopped) {
        m_format = m_libav.avformat().ffavformat_alloc_context();
        if (!m_format) {
            m_errorCode = MediaContextAllocFailed;
            return false;
        }
        m_format->interrupt_callback = {&MediaInfoReader::pastDeadline, this};
    }
    AVDictionary* options = nullptr;
    // The demuxers are limited to the program's list and the protocols to plain files, so a file
    // that refers to a network address does not make FFmpeg fetch it.
    avutil.ffav_dict_set(&options, "format_whitelist", std::string(MediaDemuxers).c_str(), 0);
    avutil.ffav_dict_set(&options, "protocol_whitelist", "file", 0);
    const int opened = m_libav.avformat().ffavformat_open_input(&m_format, name.c_str(), &options);
    // The open leaves the options it did not use in the dictionary, which has to be freed on
    // success and failure alike.
    avutil.ffav_dict_free(&options);
    if (opened != 0) {
        m_format = nullptr; // freed by the failed open
        m_errorCode = pastDeadline(this) ? MediaTimedOut : MediaOpenFailed;
        return false;
    }
    // An interrupted search may still report success with what it had found, so the deadline is
    // asked again. On failure the context stays open for the destructor to close.
    if (m_libav.avformat().ffavformat_find_stream_info(m_format) < 0 || pastDeadline(this)) {
        m_errorCode = pastDeadline(this) ? MediaTimedOut : MediaStreamInfoFailed;
        return false;
    }
    return true;
}

// Used as FFmpeg's interrupt callback, where 1 aborts the blocking call, and asked directly by
// open() to explain a failure. A stop by the caller counts the same as a passed deadline, so
// open() reports both as MediaTimedOut.
int MediaInfoReader::pastDeadline(void* reader)
{
    const auto* self = static_cast<const MediaInfoReader*>(reader);
    const bool past = self->m_deadline && std::chrono::steady_clock::now() >= *self->m_deadline;
    return past || (self->m_stopped && self->m_stopped()) ? 1 : 0;
}

void MediaInfoReader::pickStreams()
{
    // The last stream of each kind; a moving picture wins over a cover.
    bool videoIsCover = true;
    for (unsigned i = 0; i < m_format->nb_streams; ++i) {
        const AVStream* stream = m_format->streams[i];
        AVMediaType type = stream->codecpar->codec_type;
        if (type == AVMEDIA_TYPE_AUDIO) {
            m_audioStream = static_cast<int>(i);
        } else if (type == AVMEDIA_TYPE_VIDEO && (videoIsCover || !isAttachedPicture(stream))) {
            // With film, sound, sound and cover as streams 0 to 3, video stays 0 and audio ends at
            // 2. A cover is kept only until a moving picture appears.
            m_videoStream = static_cast<int>(i);
            videoIsCover = isAttachedPicture(stream);
        }
    }
}

// The length the file itself declares, in microseconds, or 0 when it declares none. The stream's
// own value goes first, then its tag, then the container's.
int64_t MediaInfoReader::statedLength(const AVStream& stream) const
{
    // The other methods estimate from timestamps or bit rate, which is not a statement by the
    // file.
    if (m_format->duration_estimation_method != AVFMT_DURATION_FROM_STREAM)
        return 0;
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0)
        return microseconds(stream.duration, stream.time_base);
    // Matroska states a track's length as a tag of its own.
    const AVDictionaryEntry* tag = m_libav.avutil().ffav_dict_get(stream.metadata, "DURATION", nullptr, 0);
    if (const int64_t tagged = tag ? clockTimeMicroseconds(tag->value) : 0; tagged > 0)
        return tagged;
    // The container's duration is already in microseconds, unlike the stream's ticks.
    return m_format->duration != AV_NOPTS_VALUE && m_format->duration > 0 ? m_format->duration : 0;
}

AVCodecContext* MediaInfoReader::openDecoder(int stream)
{
    CKvAvcodecApi& avcodec = m_libav.avcodec();
    const AVCodecParameters* parameters = m_format->streams[stream]->codecpar;
    const AVCodec* codec = avcodec.ffavcodec_find_decoder(parameters->codec_id);
    if (!codec) {
        m_errorCode = MediaNoDecoder;
        return nullptr;
    }
    AVCodecContext* context = avcodec.ffavcodec_alloc_context3(codec);
    if (!context || avcodec.ffavcodec_parameters_to_context(context, parameters) < 0
        || avcodec.ffavcodec_open2(context, codec, nullptr) < 0) {
        m_errorCode = MediaCodecOpenFailed;
        // Also reached when the allocation failed; a null context is accepted. m_errorCode keeps
        // the reason, since the caller sees only null.
        avcodec.ffavcodec_free_context(&context);
        return nullptr;
    }
    return context;
}

void MediaInfoReader::fillFacts(MediaFileInfo& info) const
{
    info.containerName = wideName(m_format->iformat ? m_format->iformat->long_name : nullptr);
    info.bitRate = m_format->bit_rate;
    // In microseconds, with 0 for unknown.
    info.duration = m_format->duration == AV_NOPTS_VALUE ? 0 : m_format->duration;
    if (m_video) {
        AVRational rate = m_format->streams[m_videoStream]->r_frame_rate;
        info.hasVideo = true;
        info.width = m_video->width;
        info.height = m_video->height;
        // A rate of 30000/1001 gives about 29.97; a zero denominator means unknown and gives 0.
        info.frameRate = rate.den ? static_cast<float>(rate.num) / static_cast<float>(rate.den) : 0.0f;
        info.videoCodecName = wideName(m_video->codec->long_name);
        info.pixelFormatName = pixelFormatName(m_video->pix_fmt);
    }
    if (m_audio) {
        info.hasAudio = true;
        info.audioCodecName = wideName(m_audio->codec->long_name);
        info.sampleRate = m_audio->sample_rate;
        info.frameSize = m_audio->frame_size;
        info.channels = m_audio->ch_layout.nb_channels;
        info.blockAlign = m_audio->block_align;
    }
}

void MediaInfoReader::readTags(std::map<std::wstring, std::wstring>& tags) const
{
    // Ogg files keep their comments on the sound stream and none on the
    // container: there the stream's stand for the container's.
    // FFmpeg hands over the bytes of tags that declare no character set
    // (ID3v1 among them) as they are.
    CKvAvutilApi& avutil = m_libav.avutil();
    const AVDictionary* read = m_format->metadata;
    // An empty key with AV_DICT_IGNORE_SUFFIX matches each entry, so this asks whether the
    // container has a tag at all, and the loop below uses the same search to walk them.
    const bool none = !avutil.ffav_dict_get(read, "", nullptr, AV_DICT_IGNORE_SUFFIX);
    if (none && m_audioStream >= 0)
        read = m_format->streams[m_audioStream]->metadata;
    const std::string_view codePage = widetext::legacyCodePage(kvregistry::Registry());
    const AVDictionaryEntry* entry = nullptr;
    while ((entry = avutil.ffav_dict_get(read, "", entry, AV_DICT_IGNORE_SUFFIX))) {
        std::wstring key = widetext::fromUndeclared(entry->key, codePage);
        // Keys that become equal after conversion share one place, and the later value wins.
        tags[std::move(key)] = widetext::fromUndeclared(entry->value, codePage);
    }
}

// Decodes the video stream in order and hands each picture to onPicture until that returns true or
// the file ends. The picture is released right after the call, so the callback must copy what it
// wants to keep. m_video must be open. Stopping early counts as success; a failed allocation or
// decoding sets MediaDecodeFailed.
bool MediaInfoReader::decodePictures(const std::function<bool(const AVFrame&)>& onPicture)
{
    CKvAvcodecApi& avcodec = m_libav.avcodec();
    CKvAvutilApi& avutil = m_libav.avutil();
    AVPacket* packet = avcodec.ffav_packet_alloc();
    AVFrame* frame = avutil.ffav_frame_alloc();
    bool done = false;
    bool decoded = packet && frame;

    // Hands over every picture the decoder has ready; false on an error.
    auto drain = [&] {
        while (!done) {
            int result = avcodec.ffavcodec_receive_frame(m_video, frame);
            // EAGAIN means that the decoder needs another packet and EOF that it is empty; both
            // are normal ends of this round.
            if (result < 0)
                return result == AVERROR(EAGAIN) || result == AVERROR_EOF;
            done = onPicture(*frame);
            avutil.ffav_frame_unref(frame);
        }
        return true;
    };
    while (decoded && !done && m_libav.avformat().ffav_read_frame(m_format, packet) >= 0) {
        if (packet->stream_index == m_videoStream) {
            int sent = avcodec.ffavcodec_send_packet(m_video, packet);
            decoded = (sent >= 0 || sent == AVERROR(EAGAIN)) && drain();
        }
        avcodec.ffav_packet_unref(packet);
    }
    // Skipped after an early stop, as the callback already has what it wanted.
    if (decoded && !done) {
        avcodec.ffavcodec_send_packet(m_video, nullptr); // the pictures still held back
        decoded = drain();
    }
    avutil.ffav_frame_free(&frame);
    avcodec.ffav_packet_free(&packet);
    if (!decoded)
        m_errorCode = MediaDecodeFailed;
    return decoded;
}

bool MediaInfoReader::encodeJpeg(const AVFrame& picture, std::vector<unsigned char>& jpeg)
{
    // Each picture gets an encoder object of its own, set to the quality chosen for this reader.
    JpegEncoder encoder(m_libav, m_options.quality);
    return encoder.encode(picture, jpeg, m_errorCode);
}

bool MediaInfoReader::keyFrameThumbnail(MediaFileInfo& info)
{
    int attempt = 1;
    bool decoded = decodePictures([&](const AVFrame& picture) {
        // Other frames are passed over without using up an attempt.
        if (!picture.key_frame)
            return false;
        std::vector<unsigned char> jpeg;
        if (encodeJpeg(picture, jpeg)) {
            info.thumbnail = std::move(jpeg);
            return true;
        }
        // Attempts count from 1: with maxKeyFrames at 20, the twentieth failed encoding ends the
        // search and leaves the thumbnail as it was.
        if (attempt >= m_options.maxKeyFrames)
            return true;
        ++attempt;
        return false;
    });
    // Only a decode error after the last allowed attempt fails the file;
    // a video without a usable key frame keeps an empty thumbnail.
    return decoded || attempt < m_options.maxKeyFrames;
}

// Takes the first picture that can be encoded, key frame or not, with no limit on attempts. If the
// stream gives no picture at all the result is still true, because lastEncoded starts as true.
bool MediaInfoReader::decodedCover(MediaFileInfo& info)
{
    if (!m_video)
        return false;
    bool lastEncoded = true;
    bool decoded = decodePictures([&](const AVFrame& picture) {
        std::vector<unsigned char> jpeg;
        lastEncoded = encodeJpeg(picture, jpeg);
        if (lastEncoded)
            info.thumbnail = std::move(jpeg);
        return lastEncoded;
    });
    return decoded && lastEncoded;
}

// Copies the bytes of the first attached picture as stored, so the thumbnail has whatever image
// format the file holds and needs no decoder.
bool MediaInfoReader::attachedCover(MediaFileInfo& info) const
{
    for (unsigned i = 0; i < m_format->nb_streams; ++i) {
        const AVStream* stream = m_format->streams[i];
        if (!isAttachedPicture(stream))
            continue;
        const AVPacket& picture = stream->attached_pic;
        if (picture.data && picture.size > 0)
            info.thumbnail.assign(picture.data, picture.data + picture.size);
        // The search ends at the first cover even when it holds no data; the thumbnail is then
        // left unchanged.
        return true;
    }
    return false;
}
