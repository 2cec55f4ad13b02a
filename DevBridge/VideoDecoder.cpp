#include "VideoDecoder.h"

#include "ClipDecodeInterface.h"
#include "DevBridge.h"
#include "SiblingLibrary.h"
#include "Text.h"

namespace devbridge {

VideoDecoder& VideoDecoder::instance()
{
    static VideoDecoder decoder;
    return decoder;
}

IKvDecodeInterface* VideoDecoder::load()
{
    std::lock_guard lock(m_loadMutex);
    if (m_loaded)
        return m_decode;
    m_loaded = true;
    using Factory = IKvDecodeInterface* (*)();
    auto factory = reinterpret_cast<Factory>(loadSiblingSymbol("libClipDecode.so", "FP_GetDecInstance"));
    m_decode = factory ? factory() : nullptr;
    return m_decode;
}

std::string VideoDecoder::thumbnail(const std::string& path)
{
    IKvDecodeInterface* decode = load();
    if (!decode)
        return {};
    MediaFileInfo info;
    std::wstring error;
    if (!decode->GetMediaInfo(fromUtf8(path), &info, &error))
        return {};
    return std::string(info.thumbnail.begin(), info.thumbnail.end());
}

int64_t VideoDecoder::durationMs(const std::string& path)
{
    IKvDecodeInterface* decode = load();
    if (!decode)
        return 0;
    // A song without a cover picture answers false, with its facts read.
    MediaFileInfo info;
    std::wstring error;
    decode->GetMediaInfo(fromUtf8(path), &info, &error);
    return info.duration > 0 ? info.duration / 1000 : 0;
}

VideoDecoder::Outcome VideoDecoder::transcode(const std::string& source, bool song, int mode, Operation& op,
                                              std::string& output)
{
    IKvDecodeInterface* decode = load();
    if (!decode)
        return Outcome::Missing;
    op.update([](TaskProgressRecord& r) { r.phase = PhaseTranscoding; });
    std::unique_lock turn(m_turn, std::defer_lock);
    while (!turn.try_lock())
        if (op.sleepUnlessCancelled(50))
            return Outcome::Cancelled;
    TaskProgressBlock block;
    CKvTranscodePara para;
    para.srcPath = fromUtf8(source);
    para.profile = mode == TranscodeSmallest ? 2 : 1;
    para.progressBlock = &block;
    if (!(song ? decode->TranscodeToMP3(&para) : decode->TranscodeToMP4(&para)))
        return Outcome::Failed;
    while (decode->IsTranscoding()) {
        if (op.sleepUnlessCancelled(50))
            decode->CancelTranscode();
    }
    CKvTranscodePara result;
    decode->GetTranscodePara(&result);
    if (op.cancelled())
        return Outcome::Cancelled;
    if (result.state != ToolRunDone)
        return Outcome::Failed;
    output = toUtf8(result.dstPath);
    return Outcome::Done;
}

} // namespace devbridge
