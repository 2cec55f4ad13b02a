#pragma once

#include "ClipDecodeInterface.h"
#include "ConversionFile.h"
#include "ConversionRoom.h"
#include "FfmpegTroubles.h"
#include "LibavApi.h"
#include "MediaInfoReader.h"
#include "ToolRunner.h"
#include "TranscodeProgressParser.h"
#include "UniqueFd.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

// The library's object: media facts and thumbnails through the FFmpeg
// libraries, one conversion at a time through the ffmpeg program, and
// previews through ffplay. The programs are looked for beside the library
// first, then on PATH.
class CKvClipDecode final : public IKvDecodeInterface, private kvplatform::ToolJob
{
public:
    // Removes what conversions of ended processes left in the conversion folder.
    explicit CKvClipDecode(LibavNames libavNames = {});
    // Stops a running conversion (and deletes its output).
    ~CKvClipDecode() override;

    void SetThumbnailOptions(int maxKeyFrames, int quality) override;
    bool GetMediaInfo(std::wstring path, MediaFileInfo* info, std::wstring* errorText) override;
    bool GetContent(std::wstring path, MediaContent* content, const std::function<bool()>& stopped,
                    std::wstring* errorText) override;
    bool TranscodeToMP4(CKvTranscodePara* para) override;
    bool TranscodeToMP3(CKvTranscodePara* para) override;
    bool IsTranscoding() override;
    CKvTranscodePara* GetTranscodePara(CKvTranscodePara* out) override;
    void CancelTranscode() override;
    bool PreviewVideo(std::wstring path) override;

    // "<temp>/Tessarin/Video", where conversions write (made when missing;
    // "Tessarin-<uid>" when another user holds the shared name).
    static std::wstring videoFolder();

private:
    bool startTranscode(CKvTranscodePara* para, bool audio);
    // Whether the open source holds what a conversion of the kind keeps
    // (sound for a song; sound or pictures for a video), as a bounded read
    // of it finds.
    bool convertible(int source, const std::wstring& path, bool audio);
    // Why a finished run's output cannot be kept, TranscodeNoFailure when it can.
    TranscodeFailure checkOutput();
    TranscodeFailure failureOf(kvplatform::ToolOutcome outcome, const kvplatform::ExitStatus& status);

    void started() override;
    void output(std::string_view text) override;
    void ended(kvplatform::ToolOutcome outcome, const kvplatform::ExitStatus& status) override;

    void setProgress(int progress, ToolRunState state, bool finished);
    // Deletes the current conversion's output and resets its record, which
    // keeps why it failed.
    void discardCurrent(TranscodeFailure failure);

    std::mutex m_startLock; // serialises the conversions' start and PreviewVideo; no read of a file waits for it
    std::atomic<int> m_maxKeyFrames{20};
    std::atomic<int> m_quality{85};
    // Shared with the reads of content a caller no longer waits for.
    std::shared_ptr<CKvLibav> m_libav;
    mutable std::mutex m_paraMutex; // m_para, written by the conversion's threads
    CKvTranscodePara m_para;
    TranscodeProgressParser m_parser; // reader thread only while a conversion runs
    FfmpegTroubles m_troubles; // the same
    // The current conversion's source as opened, its kind, its output, held
    // (and locked) until the next conversion or a cancel, and the bound of
    // that output.
    kvplatform::UniqueFd m_source;
    bool m_audio = false;
    ConversionFile m_output;
    ConversionBound m_bound;
    std::wstring m_commandLine; // of the running conversion, for the log
    kvplatform::ToolRunner m_runner; // last: stops the run before the rest goes
};
