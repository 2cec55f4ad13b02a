#include "KvClipDecode.h"

#include "ClipCommands.h"
#include "DetachedLaunch.h"
#include "LogClient.h"
#include "MediaErrors.h"
#include "MediaInfoReader.h"
#include "NamedLock.h"
#include "OwnFolder.h"
#include "ToolLocator.h"
#include "WideText.h"

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path fileSystemPath(const std::wstring& path)
{
    return fs::path(widetext::toUtf8(path));
}

bool sameFile(const std::wstring& a, const std::wstring& b)
{
    std::error_code ec;
    return fs::weakly_canonical(fileSystemPath(a), ec) == fs::weakly_canonical(fileSystemPath(b), ec);
}

// "<temp>/Tessarin/Video" as a folder of the user's own: a link or another
// user's folder in the shared temporary folder is never written through.
kvplatform::OwnFolder openVideoFolder()
{
    return kvplatform::OwnFolder::forProduct(kvplatform::tempFolder(), "Tessarin", {"Video"});
}

} // namespace

CKvClipDecode::CKvClipDecode(LibavNames libavNames)
    : m_libav(std::move(libavNames)), m_runner({std::chrono::milliseconds(50), 4096})
{
}

CKvClipDecode::~CKvClipDecode()
{
    m_runner.cancel();
}

std::wstring CKvClipDecode::videoFolder()
{
    return widetext::fromUtf8(kvplatform::OwnFolder::productPath(kvplatform::tempFolder(), "Tessarin", {"Video"}));
}

void CKvClipDecode::SetThumbnailOptions(int maxKeyFrames, int quality)
{
    if (maxKeyFrames > 0)
        m_maxKeyFrames = maxKeyFrames;
    if (quality >= 1 && quality <= 100)
        m_quality = quality;
}

bool CKvClipDecode::GetMediaInfo(std::wstring path, MediaFileInfo* info, std::wstring* errorText)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!info || !m_libav.loadLibav())
        return false;
    MediaInfoReader reader(m_libav, {m_maxKeyFrames.load(), m_quality.load()});
    try {
        if (reader.read(fileSystemPath(path), *info))
            return true;
    } catch (...) {
    }
    std::wstring text = mediaErrorText(reader.errorCode());
    writeDetailLog(L"%ls", text.c_str());
    if (errorText)
        *errorText = text;
    return false;
}

bool CKvClipDecode::IsVailedVideo(const std::wstring& path)
{
    if (!m_libav.isLibavLoaded()) {
        writeDetailLog(L"CKvClipDecode::IsVailedVideo Para: the Api Is UnValid!");
        return true;
    }
    MediaInfoReader reader(m_libav, {});
    if (reader.hasDuration(fileSystemPath(path)))
        return true;
    switch (reader.errorCode()) {
    case MediaOpenFailed:
        writeDetailLog(L"CKvClipDecode::IsVailedVideo Para: m_pAvformatApi->ffavformat_open_input failed!");
        break;
    case MediaStreamInfoFailed:
        writeDetailLog(L"CKvClipDecode::IsVailedVideo Para: m_pAvformatApi->ffavformat_find_stream_info failed!");
        break;
    default:
        writeDetailLog(L"CKvClipDecode::IsVailedVideo Para: NULL == pFormatCtx || pFormatCtx->duration <= 0!");
    }
    return false;
}

bool CKvClipDecode::TranscodeToMP4(CKvTranscodePara* para)
{
    try {
        return startTranscode(para, false);
    } catch (...) {
        return false;
    }
}

bool CKvClipDecode::TranscodeToMP3(CKvTranscodePara* para)
{
    try {
        return startTranscode(para, true);
    } catch (...) {
        return false;
    }
}

bool CKvClipDecode::startTranscode(CKvTranscodePara* para, bool audio)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!para)
        return false;
    m_libav.loadLibav();
    if (!audio && (musicKind(para->srcPath) != MusicKind::NotMusic || !IsVailedVideo(para->srcPath))) {
        writeLog(L"CKvClipDecode::TranscodeToMP4 Para: the Srouce File can be IsMusicFile or IsUnVailedVideo!");
        return false;
    }
    // A song the FFmpeg libraries cannot read (no decoder for its kind) is
    // refused before ffmpeg starts.
    if (audio
        && (musicKind(para->srcPath) == MusicKind::NotMusic || !m_libav.isLibavLoaded()
            || !MediaInfoReader(m_libav, {}).hasDuration(fileSystemPath(para->srcPath)))) {
        writeLog(L"CKvClipDecode::TranscodeToMP3 %ls is no music file it can read", para->srcPath.c_str());
        return false;
    }
    if (m_runner.isRunning())
        return false;
    const kvplatform::OwnFolder video = openVideoFolder();
    if (!video.ready()) {
        writeLog(L"CKvClipDecode::TranscodeToMP4 cannot write to %ls", widetext::fromUtf8(video.error()).c_str());
        return false;
    }
    const std::wstring folder = widetext::fromUtf8(video.path());
    std::wstring output = makeOutputPath(para->srcPath, folder, audio);
    if (sameFile(para->srcPath, output)) {
        // The failed conversion would delete its own source.
        writeLog(L"CKvClipDecode::TranscodeToMP4 the source is its own output: %ls", output.c_str());
        return false;
    }
    para->dstPath = output;
    {
        std::lock_guard<std::mutex> paraGuard(m_paraMutex);
        m_para = *para;
    }
    m_parser = TranscodeProgressParser();
    kvplatform::ToolCommand command;
    command.args = audio ? ffmpegAudioArguments(fileSystemPath(para->srcPath), fileSystemPath(para->dstPath))
                         : ffmpegArguments(fileSystemPath(para->srcPath), fileSystemPath(para->dstPath), para->profile);
    if (!command.args.empty())
        command.program = kvplatform::findTool("ffmpeg");
    m_commandLine = widetext::fromUtf8(
        kvplatform::commandLineText(command.program.empty() ? fs::path("ffmpeg") : command.program, command.args));
    if (!m_runner.start(std::move(command), *this)) {
        setProgress(0, ToolRunFailed, true);
        discardCurrent();
        return false;
    }
    return true;
}

bool CKvClipDecode::IsTranscoding()
{
    return m_runner.isRunning();
}

CKvTranscodePara* CKvClipDecode::GetTranscodePara(CKvTranscodePara* out)
{
    if (out) {
        std::lock_guard<std::mutex> guard(m_paraMutex);
        *out = m_para;
    }
    return out;
}

void CKvClipDecode::CancelTranscode()
{
    m_runner.cancel();
    discardCurrent();
}

bool CKvClipDecode::PreviewVideo(std::wstring path)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (musicKind(path) != MusicKind::NotMusic)
        return true;
    try {
        fs::path player = kvplatform::findTool("ffplay");
        return !player.empty() && kvplatform::launchDetached(player, ffplayArguments(fileSystemPath(path))) == 0;
    } catch (...) {
        return false;
    }
}

void CKvClipDecode::started()
{
    setProgress(0, ToolRunStarted, false);
}

void CKvClipDecode::output(std::string_view text)
{
    if (std::optional<int> percent = m_parser.feed(text))
        setProgress(*percent, ToolRunProgress, false);
}

void CKvClipDecode::ended(kvplatform::ToolOutcome outcome)
{
    switch (outcome) {
    case kvplatform::ToolOutcome::Succeeded:
        setProgress(100, ToolRunDone, true);
        return;
    case kvplatform::ToolOutcome::NotStarted:
        writeLog(L"TranscodeThread CreateProcess Failed:  %ls", m_commandLine.c_str());
        break;
    case kvplatform::ToolOutcome::Failed:
        writeLog(L"Transcode Process Throwing an Exception :  %ls", m_commandLine.c_str());
        break;
    case kvplatform::ToolOutcome::Cancelled:
        writeLog(L"Transcode Process Cancled by User, Exit the ReadProgress Thread!");
        break;
    }
    setProgress(0, ToolRunFailed, true);
    discardCurrent();
}

void CKvClipDecode::setProgress(int progress, ToolRunState state, bool finished)
{
    TaskProgressBlock* block = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_paraMutex);
        m_para.progress = progress;
        m_para.state = state;
        block = m_para.progressBlock;
    }
    kvplatform::reportToolProgress(block, progress, finished);
}

void CKvClipDecode::discardCurrent()
{
    std::lock_guard<std::mutex> guard(m_paraMutex);
    if (!m_para.dstPath.empty()) {
        std::error_code ec;
        fs::remove(fileSystemPath(m_para.dstPath), ec);
    }
    m_para.reset();
}
