/*
 * Opens each FFmpeg library, looks up its entry points and ties the four sets to one loaded flag.
 * CKvLibav::loadLibav() runs the load() of each binding in turn under m_loading and publishes the
 * result through m_loaded. A failure or freeLibav() drops the bindings, whose destructors call
 * unload(). The avutil binding also redirects FFmpeg's messages while it is loaded.
 */
#include "LibavApi.h"

#include "LibavLog.h"

bool CKvAvcodecApi::load()
{
    if (!m_module.open(m_soname))
        return false;
    // The results are joined with &=, which does not stop at the first failure, so each pointer
    // gets its address or null before load() reports.
    bool bound = m_module.bind(m_findDecoder, "avcodec_find_decoder");
    bound &= m_module.bind(m_findEncoder, "avcodec_find_encoder");
    bound &= m_module.bind(m_allocContext, "avcodec_alloc_context3");
    bound &= m_module.bind(m_parametersToContext, "avcodec_parameters_to_context");
    bound &= m_module.bind(m_open, "avcodec_open2");
    bound &= m_module.bind(m_freeContext, "avcodec_free_context");
    bound &= m_module.bind(m_sendPacket, "avcodec_send_packet");
    bound &= m_module.bind(m_receiveFrame, "avcodec_receive_frame");
    bound &= m_module.bind(m_sendFrame, "avcodec_send_frame");
    bound &= m_module.bind(m_receivePacket, "avcodec_receive_packet");
    bound &= m_module.bind(m_packetAlloc, "av_packet_alloc");
    bound &= m_module.bind(m_packetFree, "av_packet_free");
    bound &= m_module.bind(m_packetUnref, "av_packet_unref");
    return bound;
}

bool CKvAvcodecApi::unload()
{
    m_module.close();
    return true;
}

bool CKvAvformatApi::load()
{
    if (!m_module.open(m_soname))
        return false;
    bool bound = m_module.bind(m_allocContext, "avformat_alloc_context");
    bound &= m_module.bind(m_openInput, "avformat_open_input");
    bound &= m_module.bind(m_findStreamInfo, "avformat_find_stream_info");
    bound &= m_module.bind(m_readFrame, "av_read_frame");
    bound &= m_module.bind(m_closeInput, "avformat_close_input");
    return bound;
}

bool CKvAvformatApi::unload()
{
    m_module.close();
    return true;
}

bool CKvSwscaleApi::load()
{
    if (!m_module.open(m_soname))
        return false;
    bool bound = m_module.bind(m_allocContext, "sws_alloc_context");
    bound &= m_module.bind(m_initContext, "sws_init_context");
    bound &= m_module.bind(m_scale, "sws_scale");
    bound &= m_module.bind(m_freeContext, "sws_freeContext");
    return bound;
}

bool CKvSwscaleApi::unload()
{
    m_module.close();
    return true;
}

bool CKvAvutilApi::load()
{
    if (!m_module.open(m_soname))
        return false;
    bool bound = m_module.bind(m_frameAlloc, "av_frame_alloc");
    bound &= m_module.bind(m_frameFree, "av_frame_free");
    bound &= m_module.bind(m_frameUnref, "av_frame_unref");
    bound &= m_module.bind(m_frameGetBuffer, "av_frame_get_buffer");
    bound &= m_module.bind(m_optSetInt, "av_opt_set_int");
    bound &= m_module.bind(m_dictGet, "av_dict_get");
    bound &= m_module.bind(m_dictSet, "av_dict_set");
    bound &= m_module.bind(m_dictFree, "av_dict_free");
    bound &= m_module.bind(m_logSetCallback, "av_log_set_callback");
    bound &= m_module.bind(m_logDefaultCallback, "av_log_default_callback");
    // The switch waits until both log entry points are bound, since unload() needs the default one
    // to undo it.
    if (bound)
        m_logSetCallback(&libavlog::toProgramLog);
    return bound;
}

bool CKvAvutilApi::unload()
{
    if (m_logSetCallback && m_logDefaultCallback)
        m_logSetCallback(m_logDefaultCallback);
    // Cleared so that a second unload(), such as the destructor's after an explicit call, leaves
    // FFmpeg's callback alone.
    m_logSetCallback = nullptr;
    m_logDefaultCallback = nullptr;
    m_module.close();
    return true;
}

bool CKvLibav::loadLibav()
{
    if (isLibavLoaded())
        return true;
    std::lock_guard<std::mutex> guard(m_loading);
    // Another thread may have finished loading while this one waited for the lock; loading again
    // would destroy bindings already in use.
    if (isLibavLoaded())
        return true;
    m_avcodec = std::make_unique<CKvAvcodecApi>(m_names.avcodec);
    bool loaded = m_avcodec->load();
    if (loaded) {
        m_avformat = std::make_unique<CKvAvformatApi>(m_names.avformat);
        loaded = m_avformat->load();
    }
    if (loaded) {
        m_swscale = std::make_unique<CKvSwscaleApi>(m_names.swscale);
        loaded = m_swscale->load();
    }
    if (loaded) {
        m_avutil = std::make_unique<CKvAvutilApi>(m_names.avutil);
        loaded = m_avutil->load();
    }
    // If swscale is missing, say, avcodec and avformat are dropped too, and a later call starts
    // again from avcodec.
    if (!loaded)
        freeBindings();
    // The release store pairs with the acquire load in isLibavLoaded(), so a thread that sees true
    // without the lock also sees the four pointers.
    m_loaded.store(loaded, std::memory_order_release);
    return loaded;
}

void CKvLibav::freeLibav()
{
    std::lock_guard<std::mutex> guard(m_loading);
    m_loaded.store(false, std::memory_order_release);
    freeBindings();
}

void CKvLibav::freeBindings()
{
    // reset() on an empty pointer does nothing, so a half-loaded set can be dropped as well;
    // avutil goes last and takes the log redirection with it.
    m_avcodec.reset();
    m_avformat.reset();
    m_swscale.reset();
    m_avutil.reset();
}
