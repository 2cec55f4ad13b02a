/*
 * Loads the clip decoding library beside the program on first use and puts thumbnails, tags and
 * conversions of media files through it. One conversion runs at a time: transcode waits for the
 * turn, starts the library and polls it until it stops. On success the turn passes to the
 * ConvertedFile together with the output, so the next conversion can start only after that object
 * is gone. Callers must therefore finish with the output, then let it go.
 */
#include "VideoDecoder.h"

#include "ClipDecodeInterface.h"
#include "DevBridge.h"
#include "LogClient.h"
#include "ShownTitle.h"
#include "SiblingLoader.h"
#include "Status.h"
#include "Text.h"

#include <algorithm>
#include <cwctype>
#include <map>

namespace devbridge {

namespace {

ConversionOutcome outcomeOf(int32_t failure)
{
    // Both space failures share CodeStorageFull and differ only in the reason shown; a failure not
    // listed here counts as unconvertible.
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

// The text of the tag of that name (the readers spell it in any case) as a
// title shows (shownTitle), cut to MaxTagCharacters; empty when the file has
// none.
std::wstring tagText(const std::map<std::wstring, std::wstring>& tags, std::wstring_view name)
{
    // The map's own lookup would tell upper from lower case, so the keys are compared one by one.
    // The first match decides, even if its text is empty.
    for (const auto& [key, value] : tags) {
        if (key.size() != name.size() || !std::equal(key.begin(), key.end(), name.begin(), [](wchar_t a, wchar_t b) {
                return std::towlower(a) == std::towlower(b);
            }))
            continue;
        return widetext::shownTitle(value).substr(0, MaxTagCharacters);
    }
    return {};
}

} // namespace

ConvertedFile::~ConvertedFile()
{
    // This body runs before the members are destroyed, so the output is deleted while m_turn is
    // still held and before a waiting conversion can begin.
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
    // Set before the attempt, so a failed load is remembered: later calls return null without
    // trying or logging again.
    m_loaded = true;
    const kvcore::SiblingSymbol factory = kvcore::loadSiblingSymbol(ClipDecodeLibraryFile, ClipDecodeFactoryName);
    if (!factory.address) {
        writeLog(L"DevBridge: %ls", fromUtf8(factory.failure).c_str());
        return nullptr;
    }
    using Factory = IKvDecodeInterface* (*)();
    m_decode = reinterpret_cast<Factory>(factory.address)();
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

MediaFacts FileContent::facts() const
{
    MediaFacts facts;
    // The length is divided down to milliseconds, so 215,400,000 becomes 215,400; an unknown or
    // negative length gives 0.
    facts.lengthMs = held.length > 0 ? held.length / 1000 : 0;
    facts.title = tagText(held.tags, L"title");
    facts.artist = tagText(held.tags, L"artist");
    facts.album = tagText(held.tags, L"album");
    return facts;
}

FileContent VideoDecoder::content(int fd, const std::function<bool()>& stopped)
{
    FileContent content;
    IKvDecodeInterface* decode = load();
    if (!decode) {
        content.failure = L"the video conversion library is missing";
        return content;
    }
    // The path names the open descriptor, so fd must stay open until the call returns.
    content.read = decode->GetContent(fromUtf8("/proc/self/fd/" + std::to_string(fd)), &content.held, stopped,
                                      &content.failure);
    content.stalled = !content.read && content.held.stalled;
    return content;
}

ConversionOutcome VideoDecoder::transcode(int source, const std::string& path, bool song, int mode, int64_t maxBytes,
                                          Operation& op, ConvertedFile& output)
{
    IKvDecodeInterface* decode = load();
    if (!decode)
        return outcomeOf(TranscodeFailed);
    op.update([](TaskProgressRecord& r) { r.phase = PhaseTranscoding; });
    std::unique_lock turn(m_turn, std::defer_lock);
    // The turn is polled, not waited for, so that a cancel is heeded within about 50 ms while
    // another conversion holds it.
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
    // A conversion that does not start leaves its failure in para; one that fails later is read
    // from GetTranscodePara below.
    if (!(song ? decode->TranscodeToMP3(&para) : decode->TranscodeToMP4(&para)))
        return outcomeOf(para.failure);
    while (decode->IsTranscoding()) {
        // After a cancel the loop still waits until the library has stopped, because it was given
        // a pointer to the local block.
        if (op.sleepUnlessCancelled(50))
            decode->CancelTranscode();
    }
    CKvTranscodePara result;
    decode->GetTranscodePara(&result);
    // Read once so that both tests below agree; a cancel wins even over a conversion that has just
    // finished.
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
