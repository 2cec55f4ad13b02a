/*
 * Gives the media code typed access to FFmpeg without linking against it. Each binding class owns
 * a LibavModule; its load() opens the library and fills a table of pointers, and the inline
 * wrappers send their calls through that table with callBound. CKvLibav owns one binding of each
 * kind and lets threads share them behind an atomic flag. Callers need a successful loadLibav()
 * before they use avcodec() and its siblings, which dereference pointers that are null until then.
 */
#pragma once

// Run-time bindings of the four FFmpeg libraries. ClipDecode loads without
// them; every entry point is reached through a pointer typed from FFmpeg's
// own headers. A wrapper ("ff" + the entry point's name) whose pointer is
// unbound returns a failure value: -1 for a status, null for a pointer.

#include "LibavModule.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

// The sonames of the libraries, as installed.
struct LibavNames
{
    // The major version comes from the headers compiled against: with a major of 60 the name is
    // "libavcodec.so.60". The code reads fields of FFmpeg's structures directly, and their layout
    // is only kept within one major version.
    std::string avcodec = "libavcodec.so." + std::to_string(LIBAVCODEC_VERSION_MAJOR);
    std::string avformat = "libavformat.so." + std::to_string(LIBAVFORMAT_VERSION_MAJOR);
    std::string swscale = "libswscale.so." + std::to_string(LIBSWSCALE_VERSION_MAJOR);
    std::string avutil = "libavutil.so." + std::to_string(LIBAVUTIL_VERSION_MAJOR);
};

// Decoding, encoding and packets. After a failed load() the library may be open with some pointers
// bound, so the owner is expected to drop the object, as CKvLibav does.
class CKvAvcodecApi
{
public:
    explicit CKvAvcodecApi(std::string soname) : m_soname(std::move(soname)) { }
    virtual ~CKvAvcodecApi() { unload(); }

    // True when the library and every entry point were found.
    bool load();
    bool unload();

    const AVCodec* ffavcodec_find_decoder(AVCodecID id) { return callBound(m_findDecoder, nullptr, id); }
    const AVCodec* ffavcodec_find_encoder(AVCodecID id) { return callBound(m_findEncoder, nullptr, id); }
    AVCodecContext* ffavcodec_alloc_context3(const AVCodec* codec) { return callBound(m_allocContext, nullptr, codec); }
    int ffavcodec_parameters_to_context(AVCodecContext* context, const AVCodecParameters* parameters)
    {
        // The fallback of -1 is negative like FFmpeg's own errors, so callers need only one test
        // for failure.
        return callBound(m_parametersToContext, -1, context, parameters);
    }
    int ffavcodec_open2(AVCodecContext* context, const AVCodec* codec, AVDictionary** options)
    {
        return callBound(m_open, -1, context, codec, options);
    }
    // Takes the address of the caller's pointer because FFmpeg sets it to null after freeing; a
    // pointer that is already null is accepted.
    void ffavcodec_free_context(AVCodecContext** context) { callBound(m_freeContext, context); }
    int ffavcodec_send_packet(AVCodecContext* context, const AVPacket* packet)
    {
        // A null packet tells the decoder that the input has ended, after which it gives out the
        // frames it still holds.
        return callBound(m_sendPacket, -1, context, packet);
    }
    int ffavcodec_receive_frame(AVCodecContext* context, AVFrame* frame)
    {
        // The fallback of -1 is neither AVERROR(EAGAIN) nor AVERROR_EOF, so a decoding loop takes
        // an unbound call for a real error and not for a wish for more input.
        return callBound(m_receiveFrame, -1, context, frame);
    }
    int ffavcodec_send_frame(AVCodecContext* context, const AVFrame* frame)
    {
        // A null frame ends the encoder's input in the same way as a null packet does the
        // decoder's.
        return callBound(m_sendFrame, -1, context, frame);
    }
    int ffavcodec_receive_packet(AVCodecContext* context, AVPacket* packet)
    {
        return callBound(m_receivePacket, -1, context, packet);
    }
    AVPacket* ffav_packet_alloc() { return callBound(m_packetAlloc, nullptr); }
    void ffav_packet_free(AVPacket** packet) { callBound(m_packetFree, packet); }
    // Releases the data but keeps the packet itself, so one packet can serve a whole reading loop.
    void ffav_packet_unref(AVPacket* packet) { callBound(m_packetUnref, packet); }

private:
    std::string m_soname;
    LibavModule m_module;
    // decltype does not evaluate its operand, so naming the function here creates no link-time
    // need for the library, while calls are still checked against FFmpeg's declaration.
    decltype(&::avcodec_find_decoder) m_findDecoder = nullptr;
    decltype(&::avcodec_find_encoder) m_findEncoder = nullptr;
    decltype(&::avcodec_alloc_context3) m_allocContext = nullptr;
    decltype(&::avcodec_parameters_to_context) m_parametersToContext = nullptr;
    decltype(&::avcodec_open2) m_open = nullptr;
    decltype(&::avcodec_free_context) m_freeContext = nullptr;
    decltype(&::avcodec_send_packet) m_sendPacket = nullptr;
    decltype(&::avcodec_receive_frame) m_receiveFrame = nullptr;
    decltype(&::avcodec_send_frame) m_sendFrame = nullptr;
    decltype(&::avcodec_receive_packet) m_receivePacket = nullptr;
    decltype(&::av_packet_alloc) m_packetAlloc = nullptr;
    decltype(&::av_packet_free) m_packetFree = nullptr;
    decltype(&::av_packet_unref) m_packetUnref = nullptr;
};

// Opening files and reading their packets.
class CKvAvformatApi
{
public:
    explicit CKvAvformatApi(std::string soname) : m_soname(std::move(soname)) { }
    virtual ~CKvAvformatApi() { unload(); }

    bool load();
    bool unload();

    AVFormatContext* ffavformat_alloc_context() { return callBound(m_allocContext, nullptr); }
    int ffavformat_open_input(AVFormatContext** context, const char* url, AVDictionary** options)
    {
        // The null stands for the input format, which leaves FFmpeg to detect it. A context that
        // is null on entry is allocated by the call; one supplied by the caller is freed when the
        // call fails.
        return callBound(m_openInput, -1, context, url, nullptr, options);
    }
    int ffavformat_find_stream_info(AVFormatContext* context)
    {
        return callBound(m_findStreamInfo, -1, context, nullptr);
    }
    int ffav_read_frame(AVFormatContext* context, AVPacket* packet)
    {
        // A packet read successfully holds a reference to its data, which the caller must release
        // with ffav_packet_unref before reading into it again.
        return callBound(m_readFrame, -1, context, packet);
    }
    void ffavformat_close_input(AVFormatContext** context) { callBound(m_closeInput, context); }

private:
    std::string m_soname;
    LibavModule m_module;
    decltype(&::avformat_alloc_context) m_allocContext = nullptr;
    decltype(&::avformat_open_input) m_openInput = nullptr;
    decltype(&::avformat_find_stream_info) m_findStreamInfo = nullptr;
    decltype(&::av_read_frame) m_readFrame = nullptr;
    decltype(&::avformat_close_input) m_closeInput = nullptr;
};

// Picture scaling and conversion between pixel formats.
class CKvSwscaleApi
{
public:
    explicit CKvSwscaleApi(std::string soname) : m_soname(std::move(soname)) { }
    virtual ~CKvSwscaleApi() { unload(); }

    bool load();
    bool unload();

    // The new context is still unconfigured: sizes and formats are set as options, with
    // ffav_opt_set_int, before ffsws_init_context.
    SwsContext* ffsws_alloc_context() { return callBound(m_allocContext, static_cast<SwsContext*>(nullptr)); }
    // The two nulls mean that no extra source or destination filter is applied.
    int ffsws_init_context(SwsContext* context) { return callBound(m_initContext, -1, context, nullptr, nullptr); }
    int ffsws_scale(SwsContext* context, const uint8_t* const source[], const int sourceStride[], int sliceY,
                    int sliceHeight, uint8_t* const destination[], const int destinationStride[])
    {
        // The strides are bytes per line for each plane; a whole picture is one slice that starts
        // at 0 and has the source's full height.
        return callBound(m_scale, -1, context, source, sourceStride, sliceY, sliceHeight, destination,
                         destinationStride);
    }
    void ffsws_freeContext(SwsContext* context) { callBound(m_freeContext, context); }

private:
    std::string m_soname;
    LibavModule m_module;
    decltype(&::sws_alloc_context) m_allocContext = nullptr;
    decltype(&::sws_init_context) m_initContext = nullptr;
    decltype(&::sws_scale) m_scale = nullptr;
    decltype(&::sws_freeContext) m_freeContext = nullptr;
};

// Frames, options and dictionaries, and the switch for FFmpeg's messages.
class CKvAvutilApi
{
public:
    explicit CKvAvutilApi(std::string soname) : m_soname(std::move(soname)) { }
    // Needed beyond closing the module: unload() also hands FFmpeg's messages back to the default
    // callback.
    virtual ~CKvAvutilApi() { unload(); }

    bool load();
    bool unload();

    AVFrame* ffav_frame_alloc() { return callBound(m_frameAlloc, nullptr); }
    void ffav_frame_free(AVFrame** frame) { callBound(m_frameFree, frame); }
    void ffav_frame_unref(AVFrame* frame) { callBound(m_frameUnref, frame); }
    // The frame's format and size must be set beforehand, as they decide how much is allocated; an
    // align of 0 lets FFmpeg choose.
    int ffav_frame_get_buffer(AVFrame* frame, int align) { return callBound(m_frameGetBuffer, -1, frame, align); }
    int ffav_opt_set_int(void* object, const char* name, int64_t value)
    {
        // The final 0 is the search flags: only the object's own options are searched, not those
        // of its children.
        return callBound(m_optSetInt, -1, object, name, value, 0);
    }
    const AVDictionaryEntry* ffav_dict_get(const AVDictionary* dictionary, const char* key,
                                           const AVDictionaryEntry* previous, int flags)
    {
        // The entry found belongs to the dictionary and must not be freed; handing it back as
        // previous continues the search after it.
        return callBound(m_dictGet, static_cast<AVDictionaryEntry*>(nullptr), dictionary, key, previous, flags);
    }
    int ffav_dict_set(AVDictionary** dictionary, const char* key, const char* value, int flags)
    {
        // Creates the dictionary when the caller's pointer is null, so the pointer may change and
        // must later go to ffav_dict_free.
        return callBound(m_dictSet, -1, dictionary, key, value, flags);
    }
    void ffav_dict_free(AVDictionary** dictionary) { callBound(m_dictFree, dictionary); }

private:
    std::string m_soname;
    LibavModule m_module;
    decltype(&::av_frame_alloc) m_frameAlloc = nullptr;
    decltype(&::av_frame_free) m_frameFree = nullptr;
    decltype(&::av_frame_unref) m_frameUnref = nullptr;
    decltype(&::av_frame_get_buffer) m_frameGetBuffer = nullptr;
    decltype(&::av_opt_set_int) m_optSetInt = nullptr;
    decltype(&::av_dict_get) m_dictGet = nullptr;
    decltype(&::av_dict_set) m_dictSet = nullptr;
    decltype(&::av_dict_free) m_dictFree = nullptr;
    // While the library is loaded its messages go to the program's log;
    // FFmpeg's own callback (standard error) is put back before it goes.
    decltype(&::av_log_set_callback) m_logSetCallback = nullptr;
    decltype(&::av_log_default_callback) m_logDefaultCallback = nullptr;
};

// The four bindings together: loaded all four or none. Any thread may load
// them, several at once; they stay loaded while this object lives.
class CKvLibav
{
public:
    explicit CKvLibav(LibavNames names = {}) : m_names(std::move(names)) { }
    ~CKvLibav() { freeLibav(); }
    // Not copyable: readers keep a reference to this object and reach the bindings through it, so
    // it must outlive them.
    CKvLibav(const CKvLibav&) = delete;
    CKvLibav& operator=(const CKvLibav&) = delete;

    // Loads avcodec, then avformat, swscale and avutil; when one fails all
    // are freed again. A set already loaded stays as it is.
    bool loadLibav();
    // Only while no reader uses the bindings.
    void freeLibav();
    // Takes no lock, so the usual call of loadLibav() on a loaded set costs one atomic read.
    bool isLibavLoaded() const { return m_loaded.load(std::memory_order_acquire); }

    // Valid only after loadLibav() returned true; before that the pointer is null.
    CKvAvcodecApi& avcodec() { return *m_avcodec; }
    CKvAvformatApi& avformat() { return *m_avformat; }
    CKvSwscaleApi& swscale() { return *m_swscale; }
    CKvAvutilApi& avutil() { return *m_avutil; }

private:
    // The caller holds m_loading.
    void freeBindings();

    LibavNames m_names;
    std::mutex m_loading; // one load or free at a time
    std::atomic<bool> m_loaded{false}; // set once the four below are bound
    std::unique_ptr<CKvAvcodecApi> m_avcodec;
    std::unique_ptr<CKvAvformatApi> m_avformat;
    std::unique_ptr<CKvSwscaleApi> m_swscale;
    std::unique_ptr<CKvAvutilApi> m_avutil;
};
