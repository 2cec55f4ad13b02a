#include "VideoDecoder.h"

#include "ClipDecodeInterface.h"
#include "DevBridge.h"
#include "SiblingLibrary.h"
#include "Status.h"
#include "Text.h"

#include <algorithm>
#include <cwctype>
#include <map>

namespace devbridge {

namespace {

ConversionOutcome outcomeOf(int32_t failure)
{
    switch (failure) {
    case TranscodeNoSpace:
        return {CodeStorageFull, FailReason::NoSpaceOnPc};
    case TranscodeTooLarge:
        return {CodeStorageFull, FailReason::NoSpace};
    case TranscodeDamaged:
        return {CodeDamaged, FailReason::Damaged};
    case TranscodeStopped:
        return {CodeConversionStopped, FailReason::Stopped};
    default:
        return {CodeUnsupported, FailReason::Unconvertible};
    }
}

// The longest tag text kept, in characters: what a file name may hold, so
// that a title stays a name an export can give its file.
constexpr std::size_t MaxTagCharacters = 255;

// The text of the tag of that name (the readers spell it in any case),
// without the blanks around it and cut to MaxTagCharacters; empty when the
// file has none.
std::wstring tagText(const std::map<std::wstring, std::wstring>& tags, std::wstring_view name)
{
    for (const auto& [key, value] : tags) {
        if (key.size() != name.size() || !std::equal(key.begin(), key.end(), name.begin(), [](wchar_t a, wchar_t b) {
                return std::towlower(a) == std::towlower(b);
            }))
            continue;
        const std::size_t first = value.find_first_not_of(L" \t\r\n");
        if (first == std::wstring::npos)
            return {};
        std::wstring text = value.substr(first, value.find_last_not_of(L" \t\r\n") + 1 - first);
        return text.substr(0, MaxTagCharacters);
    }
    return {};
}

} // namespace

ConvertedFile::~ConvertedFile()
{
    if (m_decode)
        m_decode->CancelTranscode(); // deletes the output
}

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

MediaFacts VideoDecoder::facts(int fd)
{
    IKvDecodeInterface* decode = load();
    if (!decode)
        return {};
    // A song without a cover picture answers false, with its facts read.
    MediaFileInfo info;
    std::wstring error;
    decode->GetMediaInfo(fromUtf8("/proc/self/fd/" + std::to_string(fd)), &info, &error);
    MediaFacts facts;
    facts.lengthMs = info.duration > 0 ? info.duration / 1000 : 0;
    facts.title = tagText(info.metadata, L"title");
    facts.artist = tagText(info.metadata, L"artist");
    facts.album = tagText(info.metadata, L"album");
    return facts;
}

FileStreams VideoDecoder::streams(int fd)
{
    FileStreams streams;
    IKvDecodeInterface* decode = load();
    if (!decode) {
        streams.failure = L"the video conversion library is missing";
        return streams;
    }
    streams.read = decode->GetStreams(fromUtf8("/proc/self/fd/" + std::to_string(fd)), &streams.held, &streams.failure);
    return streams;
}

ConversionOutcome VideoDecoder::transcode(int source, const std::string& path, bool song, int mode, int64_t maxBytes,
                                          Operation& op, ConvertedFile& output)
{
    IKvDecodeInterface* decode = load();
    if (!decode)
        return outcomeOf(TranscodeFailed);
    op.update([](TaskProgressRecord& r) { r.phase = PhaseTranscoding; });
    std::unique_lock turn(m_turn, std::defer_lock);
    while (!turn.try_lock())
        if (op.sleepUnlessCancelled(50))
            return {CodeCancelled};
    TaskProgressBlock block;
    CKvTranscodePara para;
    para.srcPath = fromUtf8(path);
    para.sourceFd = source;
    para.maxOutputBytes = maxBytes;
    para.profile = mode == TranscodeSmallest ? 2 : 1;
    para.progressBlock = &block;
    if (!(song ? decode->TranscodeToMP3(&para) : decode->TranscodeToMP4(&para)))
        return outcomeOf(para.failure);
    while (decode->IsTranscoding()) {
        if (op.sleepUnlessCancelled(50))
            decode->CancelTranscode();
    }
    CKvTranscodePara result;
    decode->GetTranscodePara(&result);
    const bool cancelled = op.cancelled();
    if (cancelled || result.state != ToolRunDone) {
        decode->CancelTranscode();
        return cancelled ? ConversionOutcome{CodeCancelled} : outcomeOf(result.failure);
    }
    output.m_turn = std::move(turn);
    output.m_decode = decode;
    output.m_path = toUtf8(result.dstPath);
    return {};
}

} // namespace devbridge
