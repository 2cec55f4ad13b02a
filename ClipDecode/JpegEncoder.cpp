/*
 * Turns one decoded picture into a JPEG with FFmpeg's MJPEG encoder. encode sets up the encoder,
 * has convert scale the pixels into a full-range YUV 4:2:0 frame of the same size, then sends that
 * frame and takes one packet back as the file's bytes. The encoder, frame and packet live for one
 * call only, so the object keeps nothing between pictures but its quality.
 */
#include "JpegEncoder.h"

#include "MediaErrors.h"

#include <algorithm>
#include <utility>

namespace {

// The full-range ("J") formats as their plain twins; the range is set apart.
AVPixelFormat plainFormat(AVPixelFormat format, bool& fullRange)
{
    // fullRange is only ever raised here: for a plain format it keeps what the caller read from
    // the frame's color_range.
    switch (format) {
    case AV_PIX_FMT_YUVJ420P:
        fullRange = true;
        return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P:
        fullRange = true;
        return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P:
        fullRange = true;
        return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P:
        fullRange = true;
        return AV_PIX_FMT_YUV440P;
    case AV_PIX_FMT_YUVJ411P:
        fullRange = true;
        return AV_PIX_FMT_YUV411P;
    default:
        return format;
    }
}

} // namespace

// Clamping keeps the quantiser computed in encode within 2 to 31.
JpegEncoder::JpegEncoder(CKvLibav& libav, int quality) : m_libav(libav), m_quality(std::clamp(quality, 1, 100))
{
}

bool JpegEncoder::convert(const AVFrame& picture, AVFrame& converted)
{
    converted.format = AV_PIX_FMT_YUV420P;
    converted.color_range = AVCOL_RANGE_JPEG;
    converted.width = picture.width;
    converted.height = picture.height;
    // The buffer's size follows from format, width and height, so these must be set before this
    // call.
    if (m_libav.avutil().ffav_frame_get_buffer(&converted, 0) < 0)
        return false;
    bool fullRange = picture.color_range == AVCOL_RANGE_JPEG;
    AVPixelFormat format = plainFormat(static_cast<AVPixelFormat>(picture.format), fullRange);
    CKvSwscaleApi& swscale = m_libav.swscale();
    SwsContext* scaler = swscale.ffsws_alloc_context();
    if (!scaler)
        return false;
    // JPEG keeps the full 0-255 range; the ranges must be known before the
    // scaler is set up.
    const std::pair<const char*, int64_t> settings[] = {{"srcw", picture.width},
                                                        {"srch", picture.height},
                                                        {"src_format", format},
                                                        {"src_range", fullRange},
                                                        {"dstw", picture.width},
                                                        {"dsth", picture.height},
                                                        {"dst_format", AV_PIX_FMT_YUV420P},
                                                        {"dst_range", 1},
                                                        {"sws_flags", SWS_BICUBIC}};
    bool ready = true;
    // After the first option that fails the rest are skipped, and the scaler is freed unused.
    for (const auto& [name, value] : settings)
        ready = ready && m_libav.avutil().ffav_opt_set_int(scaler, name, value) >= 0;
    if (!ready || swscale.ffsws_init_context(scaler) < 0) {
        swscale.ffsws_freeContext(scaler);
        return false;
    }
    int rows = swscale.ffsws_scale(scaler, picture.data, picture.linesize, 0, picture.height, converted.data,
                                   converted.linesize);
    swscale.ffsws_freeContext(scaler);
    // Fewer rows than the picture has means the frame is only partly filled, which counts as a
    // failure.
    return rows == picture.height;
}

bool JpegEncoder::encode(const AVFrame& picture, std::vector<unsigned char>& jpeg, int& errorCode)
{
    CKvAvcodecApi& avcodec = m_libav.avcodec();
    CKvAvutilApi& avutil = m_libav.avutil();
    const AVCodec* codec = avcodec.ffavcodec_find_encoder(AV_CODEC_ID_MJPEG);
    if (!codec) {
        errorCode = MediaEncoderMissing;
        return false;
    }
    AVCodecContext* encoder = avcodec.ffavcodec_alloc_context3(codec);
    if (!encoder) {
        errorCode = MediaContextAllocFailed;
        return false;
    }
    // Quality 100 gives the finest quantiser (2), quality 1 the coarsest (31).
    int quantiser = 2 + (100 - m_quality) * 29 / 99;
    encoder->codec_type = AVMEDIA_TYPE_VIDEO;
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder->color_range = AVCOL_RANGE_JPEG;
    encoder->width = picture.width;
    encoder->height = picture.height;
    encoder->time_base = AVRational{1, 25};
    encoder->flags |= AV_CODEC_FLAG_QSCALE;
    // Quality 50 gives 2 + 50 * 29 / 99 = 16 in whole numbers; FFmpeg takes it in lambda units,
    // hence the factor.
    encoder->global_quality = quantiser * FF_QP2LAMBDA;

    // Either allocation may give null; both are checked before use, and the free calls at the end
    // accept null.
    AVFrame* converted = avutil.ffav_frame_alloc();
    AVPacket* packet = avcodec.ffav_packet_alloc();
    bool encoded = false;
    if (avcodec.ffavcodec_open2(encoder, codec, nullptr) < 0) {
        errorCode = MediaCodecOpenFailed;
    } else if (converted && packet && convert(picture, *converted)) {
        // With AV_CODEC_FLAG_QSCALE the quantiser is taken from the frame, so the encoder's
        // setting is repeated there.
        converted->quality = encoder->global_quality;
        converted->pts = 0;
        // MJPEG codes each picture by itself, so one frame sent yields its packet without a flush.
        encoded = avcodec.ffavcodec_send_frame(encoder, converted) >= 0
                  && avcodec.ffavcodec_receive_packet(encoder, packet) >= 0;
        if (encoded)
            jpeg.assign(packet->data, packet->data + packet->size);
        else
            errorCode = MediaEncodeFailed;
    }
    // Success and failure both come through here, so whatever was allocated above is freed once.
    avcodec.ffav_packet_free(&packet);
    avutil.ffav_frame_free(&converted);
    avcodec.ffavcodec_free_context(&encoder);
    return encoded;
}
