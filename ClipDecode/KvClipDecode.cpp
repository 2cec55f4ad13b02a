/*
 * Runs ffmpeg to convert one video or song at a time, and reads media information, content and
 * previews beside that. startTranscode checks the source, makes a locked output file, stores the
 * state of the conversion in members and hands the command to m_runner. The runner then reports
 * through started, output and ended, and ended decides from the outcome and the output file
 * whether the conversion holds. m_startLock lets one start happen at a time; m_paraMutex guards
 * m_para, which callers read while a conversion runs.
 */
#include "KvClipDecode.h"

#include "ClipCommands.h"
#include "ContentRead.h"
#include "ConversionLength.h"
#include "DetachedLaunch.h"
#include "LogClient.h"
#include "MediaErrors.h"
#include "NamedLock.h"
#include "OwnFolder.h"
#include "ToolGuard.h"
#include "ToolLocator.h"
#include "WideText.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path fileSystemPath(const std::wstring& path)
{
    return fs::path(widetext::toUtf8(path));
}

// "<temp>/Tessarin/Video" as a folder of the user's own: a link or another
// user's folder in the shared temporary folder is never written through.
void logMissingGuard(const wchar_t* program)
{
    writeLog(L"CKvClipDecode: %ls was not started: its guard %ls is missing", program,
             widetext::fromUtf8(kvplatform::guardPath().string()).c_str());
}

kvplatform::OwnFolder openVideoFolder()
{
    return kvplatform::OwnFolder::forProduct(kvplatform::tempFolder(), "Tessarin", {"Video"});
}

// The source of a conversion, opened once: the caller's descriptor, or
// srcPath opened without blocking; only a regular file.
kvplatform::UniqueFd openSource(const CKvTranscodePara& para)
{
    // The caller's descriptor is duplicated, so closing the copy here leaves the caller's own
    // open.
    kvplatform::UniqueFd fd(para.sourceFd >= 0 ? ::fcntl(para.sourceFd, F_DUPFD_CLOEXEC, 0)
                                               : ::open(fileSystemPath(para.srcPath).c_str(),
                                                        O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st = {};
    if (fd.valid() && (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)))
        fd.reset();
    return fd;
}

// How this process reads an open file by name: the file as opened,
// whatever its path is now.
fs::path openFilePath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

std::wstring fileNameOf(const std::wstring& path)
{
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole text is returned.
    return path.substr(path.rfind(L'/') + 1);
}

// How long a read of a file's content may take. A local file's headers and
// first frames read in milliseconds (a Matroska ringtone's in a few here);
// one that takes seconds lies where reads stall (a mount whose server went
// away).
constexpr std::chrono::milliseconds MaxContentReadTime{3000};

// A signal that ends a process only when someone sends it (a kill, a
// logout, an interrupt), as no fault of the program's own does.
bool sentFromOutside(int signal)
{
    return signal == SIGKILL || signal == SIGTERM || signal == SIGINT || signal == SIGHUP || signal == SIGQUIT;
}

// Where a bound of the output came from, for the log.
const wchar_t* boundHolder(const ConversionBound& bound)
{
    return bound.byFolder ? L"the PC's temporary folder" : L"the device";
}

} // namespace

// Sweeps the video folder for files of conversions that did not end. Files another process still
// holds locked stay, and without a usable folder nothing is swept.
CKvClipDecode::CKvClipDecode(LibavNames libavNames)
    : m_libav(std::make_shared<CKvLibav>(std::move(libavNames))), m_runner({std::chrono::milliseconds(50), 4096})
{
    const kvplatform::OwnFolder video = openVideoFolder();
    if (!video.ready())
        return;
    for (const std::string& name : removeConversionLeftovers(video.fd()))
        writeLog(L"CKvClipDecode removed %ls, left by a conversion that did not end",
                 widetext::fromUtf8(video.path() + "/" + name).c_str());
}

CKvClipDecode::~CKvClipDecode()
{
    // The runner was given this object to call back, so a conversion still running is cancelled
    // before the members go.
    m_runner.cancel();
}

std::wstring CKvClipDecode::videoFolder()
{
    return widetext::fromUtf8(kvplatform::OwnFolder::productPath(kvplatform::tempFolder(), "Tessarin", {"Video"}));
}

// Each value is taken or ignored by itself: a quality of 101 is not cut to 100 but leaves the
// earlier one in force, as a maxKeyFrames of 0 does.
void CKvClipDecode::SetThumbnailOptions(int maxKeyFrames, int quality)
{
    if (maxKeyFrames > 0)
        m_maxKeyFrames = maxKeyFrames;
    if (quality >= 1 && quality <= 100)
        m_quality = quality;
}

// errorText is written only when the read itself fails; a null info or libraries that do not load
// give false and leave it as it was.
bool CKvClipDecode::GetMediaInfo(std::wstring path, MediaFileInfo* info, std::wstring* errorText)
{
    if (!info || !m_libav->loadLibav())
        return false;
    MediaInfoReader reader(*m_libav, {m_maxKeyFrames.load(), m_quality.load()});
    // An exception counts as a failed read and is told by the error code the reader holds.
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

// Loads the libraries first and then lets readContentBounded wait at most MaxContentReadTime. On
// failure content is overwritten too, so that the caller can see from its stalled flag whether the
// file was bad or merely slow.
bool CKvClipDecode::GetContent(std::wstring path, MediaContent* content, const std::function<bool()>& stopped,
                               std::wstring* errorText)
{
    if (!content)
        return false;
    ContentAnswer answer;
    if (m_libav->loadLibav())
        answer = readContentBounded(m_libav, path, MaxContentReadTime, stopped);
    else
        answer.error = L"the FFmpeg libraries cannot be loaded";
    *content = std::move(answer.content);
    if (!answer.read) {
        writeDetailLog(L"CKvClipDecode::GetContent %ls: %ls", path.c_str(), answer.error.c_str());
        if (errorText)
            *errorText = answer.error;
    }
    return answer.read;
}

// Tells whether the open source is worth handing to ffmpeg. The content is read through the
// descriptor, while path serves only for musicKind and the log. When the libraries do not load the
// answer is true, leaving ffmpeg to judge the file.
bool CKvClipDecode::convertible(int source, const std::wstring& path, bool audio)
{
    if (!m_libav->loadLibav()) {
        writeDetailLog(L"CKvClipDecode: the FFmpeg libraries cannot be loaded; %ls is converted unread", path.c_str());
        return true;
    }
    MediaContent content;
    std::wstring error;
    if (!GetContent(widetext::fromUtf8(openFilePath(source).string()), &content, {}, &error)) {
        writeLog(L"CKvClipDecode: %ls does not read as media: %ls", path.c_str(), error.c_str());
        return false;
    }
    // A song needs sound, and a source with pictures passes as one only if musicKind knows its
    // path as music, as with cover art; a film's sound is not taken. A video must not be music by
    // its path and needs sound or pictures, either being enough.
    if (audio ? !content.sound || (musicKind(path) == MusicKind::NotMusic && content.pictures)
              : musicKind(path) != MusicKind::NotMusic || !(content.sound || content.pictures)) {
        writeLog(L"CKvClipDecode: %ls holds no %ls it can convert", path.c_str(), audio ? L"song" : L"video");
        return false;
    }
    return true;
}

// Exceptions from the start, such as those of a failed allocation, end here as false.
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

// Starts a conversion and returns without waiting for its end. False means none was started: for a
// bad source, while another one runs, or when the folder, the output file or the tool fails.
bool CKvClipDecode::startTranscode(CKvTranscodePara* para, bool audio)
{
    if (!para)
        return false;
    // Set before the first check, so that the early returns below report a failure without setting
    // one themselves.
    para->failure = TranscodeFailed;
    kvplatform::UniqueFd source = openSource(*para);
    if (!source.valid()) {
        writeLog(L"CKvClipDecode: %ls cannot be opened as a regular file", para->srcPath.c_str());
        return false;
    }
    // Read before the turn to start is taken: a source that stalls holds up
    // no other conversion.
    if (!convertible(source.get(), para->srcPath, audio))
        return false;
    // Held until the runner has started, so that two callers cannot both find it idle and
    // overwrite each other's members.
    std::lock_guard<std::mutex> guard(m_startLock);
    if (m_runner.isRunning())
        return false;
    const kvplatform::OwnFolder video = openVideoFolder();
    if (!video.ready()) {
        writeLog(L"CKvClipDecode::TranscodeToMP4 cannot write to %ls", widetext::fromUtf8(video.error()).c_str());
        return false;
    }
    // Only the last part of the path is wanted: ConversionFile::make puts its own prefix before it
    // and the file into the open folder.
    const std::wstring wanted = fileNameOf(makeOutputPath(para->srcPath, widetext::fromUtf8(video.path()), audio));
    ConversionFile output = ConversionFile::make(video.fd(), video.path(), widetext::toUtf8(wanted));
    if (!output.valid()) {
        // A used-up quota counts as a full disk, since the user can cure both by making room.
        const bool full = output.errorCode() == ENOSPC || output.errorCode() == EDQUOT;
        writeLog(L"CKvClipDecode: no file for the conversion of %ls can be made in %ls: %ls", para->srcPath.c_str(),
                 widetext::fromUtf8(video.path()).c_str(), full ? L"no space" : L"it refuses new files");
        para->failure = full ? TranscodeNoSpace : TranscodeFailed;
        return false;
    }
    para->dstPath = widetext::fromUtf8(output.path());
    para->failure = TranscodeNoFailure;
    {
        std::lock_guard<std::mutex> paraGuard(m_paraMutex);
        // From here on progress goes into this copy, not into the caller's para; callers follow it
        // through GetTranscodePara or the progress block.
        m_para = *para;
    }
    // The members from here to m_commandLine are what output and ended work with, so they are set
    // before the runner starts. Parser and troubles begin anew, or text of the previous conversion
    // would count for this one.
    m_parser = TranscodeProgressParser();
    m_troubles = FfmpegTroubles();
    m_source = std::move(source);
    m_audio = audio;
    m_output = std::move(output);
    m_bound = conversionBound(para->maxOutputBytes, video.fd());
    // ffmpeg reads the file as it was opened here, whatever its path leads to meanwhile.
    const fs::path input = kvplatform::passedFdPath(0);
    kvplatform::ToolCommand command;
    command.args = audio ? ffmpegAudioArguments(input, fileSystemPath(para->dstPath))
                         : ffmpegArguments(input, fileSystemPath(para->dstPath), para->profile);
    // Without arguments no tool is looked up and the program stays empty.
    if (!command.args.empty())
        command.program = kvplatform::findTool("ffmpeg");
    kvplatform::ToolSetup setup;
    setup.passedFds = {m_source.get()};
    setup.maxFileBytes = m_bound.bytes;
    // Built before the command is moved into the runner, as ended needs the text for the log.
    m_commandLine = widetext::fromUtf8(
        kvplatform::commandLineText(command.program.empty() ? fs::path("ffmpeg") : command.program, command.args));
    if (!m_runner.start(std::move(command), *this, std::move(setup))) {
        // Progress is reported first, because discardCurrent resets m_para and with it the pointer
        // to the progress block.
        setProgress(0, ToolRunFailed, true);
        discardCurrent(TranscodeFailed);
        return false;
    }
    return true;
}

bool CKvClipDecode::IsTranscoding()
{
    return m_runner.isRunning();
}

// Copies the parameters under the lock, so the caller gets a consistent set even while progress is
// being written. It returns out itself, so calls can be chained; null is passed through.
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
    // The conversion is cancelled before its output is removed and its parameters are reset. No
    // failure is recorded, since the caller asked for the end.
    m_runner.cancel();
    discardCurrent(TranscodeNoFailure);
}

bool CKvClipDecode::PreviewVideo(std::wstring path)
{
    std::lock_guard<std::mutex> guard(m_startLock);
    // Music has no pictures to preview: nothing is started, and the answer is still true.
    if (musicKind(path) != MusicKind::NotMusic)
        return true;
    try {
        fs::path player = kvplatform::findTool("ffplay");
        if (player.empty())
            return false;
        // Zero means launched. GuardMissing is one of the other answers and gets a log line of its
        // own.
        const int error = kvplatform::launchDetached(player, ffplayArguments(fileSystemPath(path)));
        if (error == kvplatform::GuardMissing)
            logMissingGuard(L"ffplay");
        return error == 0;
    } catch (...) {
        return false;
    }
}

void CKvClipDecode::started()
{
    setProgress(0, ToolRunStarted, false);
}

// Each piece of text goes to both readers: the troubles for a full disk, the parser for progress.
// A piece that completes no percentage changes nothing.
void CKvClipDecode::output(std::string_view text)
{
    m_troubles.feed(text);
    if (std::optional<int> percent = m_parser.feed(text))
        setProgress(*percent, ToolRunProgress, false);
}

// Settles a conversion once the runner is through with it. Success of the tool is not enough:
// checkOutput must accept the file as well, so an outcome of Succeeded can still end as a failure.
void CKvClipDecode::ended(kvplatform::ToolOutcome outcome, const kvplatform::ExitStatus& status)
{
    const TranscodeFailure failure = outcome == kvplatform::ToolOutcome::Succeeded ? checkOutput()
                                                                                   : failureOf(outcome, status);
    if (failure == TranscodeNoFailure) {
        // The source is no longer needed, but m_output stays open: its lock keeps another
        // process's sweep from removing the finished file.
        m_source.reset();
        setProgress(100, ToolRunDone, true);
        return;
    }
    switch (outcome) {
    case kvplatform::ToolOutcome::NotStarted:
        writeLog(L"TranscodeThread CreateProcess Failed:  %ls", m_commandLine.c_str());
        break;
    case kvplatform::ToolOutcome::GuardMissing:
        logMissingGuard(L"ffmpeg");
        break;
    case kvplatform::ToolOutcome::Failed:
        writeLog(L"Transcode Process Throwing an Exception :  %ls", m_commandLine.c_str());
        break;
    case kvplatform::ToolOutcome::Cancelled:
        writeLog(L"Transcode Process Cancled by User, Exit the ReadProgress Thread!");
        break;
    // checkOutput has already logged why it refused the file.
    case kvplatform::ToolOutcome::Succeeded:
        break;
    }
    // As in startTranscode, the report comes before the reset that drops the progress block.
    setProgress(0, ToolRunFailed, true);
    discardCurrent(failure);
}

// A source decoded without an error is whole unless its conversion falls
// short of it (ConversionLength.h). A length the FFmpeg libraries only
// estimate is never trusted: that of two MPEG recordings joined with cat
// spans the jump of their clocks, an hour say, not the fifty seconds they
// hold. An output without sound (a song) or without anything (a video) is
// no conversion at all.
TranscodeFailure CKvClipDecode::checkOutput()
{
    // Without the libraries the output cannot be read, so the tool's success alone decides.
    if (!m_libav->isLibavLoaded())
        return TranscodeNoFailure;
    CKvTranscodePara current;
    const std::wstring source = GetTranscodePara(&current)->srcPath;
    const auto stopped = [this] { return m_runner.stopRequested(); };
    MediaContent content;
    const fs::path output = openFilePath(m_output.fd());
    if (!MediaInfoReader(*m_libav, {}).content(output, content) || !(content.sound || (!m_audio && content.pictures))) {
        writeLog(L"CKvClipDecode: the conversion of %ls holds no %ls", source.c_str(),
                 m_audio ? L"sound" : L"sound or pictures");
        return TranscodeFailed;
    }
    const std::optional<PacketLengths> held = MediaInfoReader(*m_libav, {})
                                                  .packetLengths(openFilePath(m_source.get()), stopped);
    const std::optional<PacketLengths> converted = MediaInfoReader(*m_libav, {}).packetLengths(output, stopped);
    // With no lengths for the source there is nothing to compare against, and lengths read while a
    // stop was asked for may be incomplete; neither may brand the source as damaged.
    if (!held || m_runner.stopRequested())
        return TranscodeNoFailure;
    // An output whose lengths cannot be read counts as holding nothing. The allowance is the
    // larger of one second and 1 %: for a source of 200 s, 198 s pass and 197 s do not.
    const std::wstring shortfall = lengthShortfall(*held, converted.value_or(PacketLengths{}), m_audio);
    if (shortfall.empty())
        return TranscodeNoFailure;
    writeLog(L"CKvClipDecode: %ls is damaged: %ls", source.c_str(), shortfall.c_str());
    return TranscodeDamaged;
}

// Names the cause of a failed run, with the surest signs first: ffmpeg's own exit code, the size
// of the output, the signal that ended it, and last the text it printed, which a file's name or
// tags could hold by chance. Outcomes other than Failed have no exit to examine and give
// TranscodeFailed.
TranscodeFailure CKvClipDecode::failureOf(kvplatform::ToolOutcome outcome, const kvplatform::ExitStatus& status)
{
    if (outcome != kvplatform::ToolOutcome::Failed)
        return TranscodeFailed;
    CKvTranscodePara current;
    const std::wstring source = GetTranscodePara(&current)->srcPath;
    if (status.exited && status.code == FfmpegDecodeErrorsExit) {
        writeLog(L"CKvClipDecode: %ls is damaged: ffmpeg met decode errors", source.c_str());
        return TranscodeDamaged;
    }
    struct stat st = {};
    // A bound of -1 means none and is skipped, while 0 is a real one that even an empty output
    // reaches. This comes before the signal check, so an output that used up its room is reported
    // as such, however the process ended.
    if (m_bound.bytes >= 0 && ::fstat(m_output.fd(), &st) == 0 && st.st_size >= m_bound.bytes) {
        writeLog(L"CKvClipDecode: the conversion of %ls was stopped at %lld bytes, all the room there is in %ls",
                 source.c_str(), static_cast<long long>(m_bound.bytes), boundHolder(m_bound));
        // The folder's room is the PC's lack of space; the caller's means that the result does not
        // fit the device.
        return m_bound.byFolder ? TranscodeNoSpace : TranscodeTooLarge;
    }
    if (!status.exited && sentFromOutside(status.signal)) {
        writeLog(L"CKvClipDecode: the conversion of %ls was stopped by signal %d", source.c_str(), status.signal);
        return TranscodeStopped;
    }
    // Catches a disk that filled up before the output reached its bound, as when other programs
    // write there too.
    if (m_troubles.noSpace()) {
        writeLog(L"CKvClipDecode: the conversion of %ls failed: no space in the PC's temporary folder", source.c_str());
        return TranscodeNoSpace;
    }
    return TranscodeFailed;
}

// Stores progress and state for GetTranscodePara, then tells the progress block. The pointer is
// copied under the lock and used after it is released, so the report does not hold up readers of
// m_para.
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

// Drops the current conversion: its file, its descriptors and its parameters. With an empty
// dstPath no file is removed.
void CKvClipDecode::discardCurrent(TranscodeFailure failure)
{
    std::lock_guard<std::mutex> guard(m_paraMutex);
    if (!m_para.dstPath.empty()) {
        // The error code keeps a failed removal from throwing, so the resets below still happen.
        std::error_code ec;
        fs::remove(fileSystemPath(m_para.dstPath), ec);
    }
    // The output is let go only after its name is removed, so it stays locked until then.
    m_output = ConversionFile();
    m_source.reset();
    m_para.reset();
    // Set after the reset, so that the reason outlives the parameters it belongs to.
    m_para.failure = failure;
}
