/*
 * Runs conversions and previews through the decoder object, with the system's ffmpeg or with a
 * scripted fake placed before it on PATH. A test fills a request, starts it, learns the chosen
 * output path from that request, and waits until the decoder is idle. How the run ended is then
 * read from the decoder's own record, from the caller's progress block and from the output file.
 * Scripts let a test stop a run half way, make it hang, or have it fail in a chosen manner. The
 * last tests cover the guard program that ffmpeg runs under and the clearing of leftovers when a
 * decoder object is made.
 */
#include "KvClipDecode.h"

#include "ClipCommands.h"
#include "ToolGuard.h"

#include "support/ChildProcess.h"
#include "support/FakeTools.h"
#include "support/MainLog.h"
#include "support/MediaFiles.h"
#include "support/OpenWatch.h"
#include "support/OtherUser.h"
#include "support/TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testsupport::waitFor;

namespace {

class TranscodeTest : public testing::Test
{
protected:
    // Uses EXPECT because ASSERT returns from its function, which a constructor does not allow.
    // The members are ready by now, so source already has its path.
    TranscodeTest()
    {
        EXPECT_TRUE(testsupport::makeVideo(source, 64, 48, 1.0, {"-c:v", "mpeg4"}));
        para.srcPath = source.wstring();
        para.progressBlock = &block;
    }

    // The decoder's own record, not the caller's para. The two part after a failure: the decoder's
    // is reset, while para still names the output that was chosen.
    CKvTranscodePara current()
    {
        CKvTranscodePara out;
        EXPECT_EQ(decode.GetTranscodePara(&out), &out);
        return out;
    }
    // False if the conversion is still running when waitFor gives up, so a hang fails the test
    // instead of blocking it.
    bool waitUntilIdle()
    {
        return waitFor([&] { return !decode.IsTranscoding(); });
    }
    // The fake ffmpeg prints ffmpeg's lines and writes a partial output.
    void useFakeFfmpeg(const std::string& script)
    {
        // Until this is called the folder holds no ffmpeg of its own and the system's is found,
        // which the tests of real conversions rely on.
        tools.add("ffmpeg");
        tools.setScript(script);
    }
    // A script line that holds the fake until release() creates the file "go". Between the two a
    // test can look at a conversion that is surely still running.
    std::string releaseCommand() const { return "await " + (tools.folder() / "go").string() + "\n"; }
    void release() { testsupport::writeFileBytes(tools.folder() / "go", ""); }

    testsupport::FakeToolFolder tools{true}; // fakes first, then the system's programs
    fs::path dir = testsupport::makeTempDir("media");
    fs::path source = dir / "my clip.mkv";
    // Declared before decode and so destroyed after it: the decoder holds a pointer to this block
    // and may write to it for as long as it lives.
    TaskProgressBlock block;
    CKvTranscodePara para;
    CKvClipDecode decode;
};

// An output of the conversion folder, under a name of its own that ends in wanted.
void expectOwnOutput(const std::wstring& output, const fs::path& folder, const std::string& wanted)
{
    const fs::path path(output);
    EXPECT_EQ(path.parent_path(), folder);
    const std::string name = path.filename().string();
    // A search that may match at position 0 only, which makes it a test for the beginning.
    EXPECT_EQ(name.rfind(".convert-", 0), 0u) << name;
    EXPECT_GT(name.size(), wanted.size());
    // In ".convert-Ab3dE9-my clip.mp4", 27 characters with 11 wanted, the cut starts at 27 - 11 -
    // 1 = 15, the hyphen after the tag. The name has to be longer than wanted for this position to
    // exist.
    EXPECT_EQ(name.substr(name.size() - wanted.size() - 1), "-" + wanted) << name;
}

// A fake ffmpeg that converts by copying what it reads.
const char* const CopiesItsInput = "copy {last} {arg:-i}\n";

// The banner states 10 s, so in the scripts each second of "time=" is worth ten percent. The
// figure serves progress alone: the source lasts one second, and its copy still counts as whole.
const char* const FfmpegHead =
    "eprint Input #0, matroska,webm, from 'x':\\n  Duration: 00:00:10.00, start: 0.000000, bitrate: 50 kb/s\\n\n";

TEST_F(TranscodeTest, RealConversionEndsDoneWithAPlayableMp4)
{
    // The second round starts on the same decoder with the first one's finished record still in
    // place, so no cancel is needed between conversions.
    for (int profile : {1, 2}) {
        para.profile = profile;
        ASSERT_TRUE(decode.TranscodeToMP4(&para)) << profile;
        expectOwnOutput(para.dstPath, CKvClipDecode::videoFolder(), "my clip.mp4");
        ASSERT_TRUE(waitUntilIdle());
        CKvTranscodePara done = current();
        EXPECT_EQ(done.state, ToolRunDone);
        EXPECT_EQ(done.progress, 100);
        EXPECT_EQ(done.dstPath, para.dstPath);
        TaskProgressRecord record = block.snapshot();
        EXPECT_EQ(record.total, 100);
        EXPECT_EQ(record.done, 100);
        EXPECT_EQ(record.finished, 1);

        MediaFileInfo info;
        std::wstring error;
        ASSERT_TRUE(decode.GetMediaInfo(para.dstPath, &info, &error)) << profile;
        // Both profiles are expected to give the same video codec and to keep the size of the
        // source.
        EXPECT_EQ(info.videoCodecName, L"MPEG-4 part 2");
        EXPECT_EQ(info.width, 64);
        EXPECT_TRUE(info.hasAudio);
    }
}

TEST_F(TranscodeTest, ProgressRisesIntoTheCallersBlock)
{
    // Reports 2.5 s, then waits, so that 25 percent can be observed. After the release it reports
    // 7 s and writes the output.
    useFakeFfmpeg(std::string(FfmpegHead) + "eprint frame=1 time=00:00:02.50 bitrate=1\\r\n" + releaseCommand()
                  + "eprint frame=2 time=00:00:07.00 bitrate=1\\r\n" + CopiesItsInput);
    ASSERT_TRUE(decode.TranscodeToMP4(&para));
    EXPECT_TRUE(decode.IsTranscoding());
    ASSERT_TRUE(waitFor([&] { return current().progress == 25; }));
    EXPECT_EQ(current().state, ToolRunProgress);
    TaskProgressRecord running = block.snapshot();
    EXPECT_EQ(running.done, 25);
    EXPECT_EQ(running.total, 100);
    EXPECT_EQ(running.finished, 0);
    EXPECT_EQ(running.phase, PhaseInitial);

    release();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(current().state, ToolRunDone);
    // The last time printed stood for 70 percent; the 100 comes from the successful end.
    EXPECT_EQ(block.snapshot().done, 100);
    EXPECT_EQ(block.snapshot().finished, 1);
    // ffmpeg read the source through the file opened for it.
    EXPECT_EQ(testsupport::readFileBytes(fs::path(para.dstPath)), testsupport::readFileBytes(source));

    std::vector<std::string> args = tools.recordedArguments();
    const auto input = std::find(args.begin(), args.end(), "-i");
    ASSERT_NE(input, args.end());
    ASSERT_NE(input + 1, args.end());
    // The argument after -i is a path to a descriptor handed to ffmpeg and not the name of the
    // source, so renaming the source during the run does not change what is read.
    EXPECT_EQ(*(input + 1), kvplatform::passedFdPath(0));
    EXPECT_EQ(fs::path(args.back()), fs::path(para.dstPath));
}

TEST_F(TranscodeTest, FailurePartWayLeavesNoOutput)
{
    // Leaves 4000 bytes behind and reaches 50 percent before it fails, so there is both a file to
    // remove and progress to take back.
    useFakeFfmpeg(std::string(FfmpegHead) + "write {last} 4000\n" + "eprint frame=1 time=00:00:05.00 bitrate=1\\r\n"
                  + "eprint Error while encoding\\n\n" + "exit 1\n");
    ASSERT_TRUE(decode.TranscodeToMP4(&para));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(fs::exists(fs::path(para.dstPath)));
    CKvTranscodePara after = current(); // reset after a failure
    EXPECT_EQ(after.state, ToolRunNone);
    EXPECT_TRUE(after.dstPath.empty());
    TaskProgressRecord record = block.snapshot();
    // Progress falls back to 0 while finished is set: whoever watches the block tells a failure
    // from a success by done, since both set finished.
    EXPECT_EQ(record.done, 0);
    EXPECT_EQ(record.finished, 1);
}

TEST_F(TranscodeTest, CancelKillsFfmpegAndRemovesItsOutput)
{
    useFakeFfmpeg(std::string(FfmpegHead) + "write {last} 4000\n" + "eprint frame=1 time=00:00:03.00 bitrate=1\\r\n"
                  + "hang\n");
    ASSERT_TRUE(decode.TranscodeToMP4(&para));
    // Waits for the progress line because the script writes the partial output before it; from
    // here on the file exists and ffmpeg hangs.
    ASSERT_TRUE(waitFor([&] { return current().progress == 30; }));
    int pid = tools.recordedPid();
    ASSERT_TRUE(testsupport::processExists(pid));
    ASSERT_TRUE(fs::exists(fs::path(para.dstPath)));

    // There is no waiting after this call. When it returns, the process has ended, its output is
    // gone and the record is reset.
    decode.CancelTranscode();
    EXPECT_FALSE(decode.IsTranscoding());
    EXPECT_FALSE(testsupport::processExists(pid));
    EXPECT_FALSE(fs::exists(fs::path(para.dstPath)));
    EXPECT_EQ(current().state, ToolRunNone);
    EXPECT_EQ(block.snapshot().finished, 1);
    EXPECT_EQ(block.snapshot().done, 0);
}

TEST_F(TranscodeTest, SecondConversionWhileBusyIsRefused)
{
    useFakeFfmpeg("hang\n");
    ASSERT_TRUE(decode.TranscodeToMP4(&para));
    CKvTranscodePara other;
    other.srcPath = source.wstring();
    other.dstPath = L"caller's own";
    EXPECT_FALSE(decode.TranscodeToMP4(&other));
    // A refused request comes back as it was, so its dstPath cannot be mistaken for an output.
    EXPECT_EQ(other.dstPath, L"caller's own");
    EXPECT_TRUE(decode.IsTranscoding());
    // The record still describes the conversion that is running; the refused one left no trace in
    // it.
    EXPECT_EQ(current().srcPath, para.srcPath);
    // The script would hang for good, so the run is ended here.
    decode.CancelTranscode();
}

TEST_F(TranscodeTest, MusicAndBrokenSourcesAreRejected)
{
    ASSERT_TRUE(testsupport::makeAudio(dir / "song.MP3", 0.5));
    testsupport::writeFileBytes(dir / "text.mov", "no video here");
    // A song with its ending in capitals, a file without media and a missing one. Each is refused
    // by the return value, before any output name is given out.
    for (const fs::path& file : {dir / "song.MP3", dir / "text.mov", dir / "missing.mov"}) {
        CKvTranscodePara request;
        request.srcPath = file.wstring();
        request.dstPath = L"untouched";
        EXPECT_FALSE(decode.TranscodeToMP4(&request)) << file;
        EXPECT_EQ(request.dstPath, L"untouched");
        EXPECT_FALSE(decode.IsTranscoding());
    }
}

// Songs the device cannot play become MP3s; a song nothing here can read
// (MIDI), a video and a missing file are refused before ffmpeg starts.
TEST_F(TranscodeTest, SongsConvertToMp3AndUnreadableOnesAreRefused)
{
    ASSERT_TRUE(testsupport::makeFileOfItsKind(dir / "old song.wma"));
    ASSERT_TRUE(testsupport::makeFileOfItsKind(dir / "tune.mid"));
    para.srcPath = (dir / "old song.wma").wstring();
    ASSERT_TRUE(decode.TranscodeToMP3(&para));
    expectOwnOutput(para.dstPath, CKvClipDecode::videoFolder(), "old song.mp3");
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(current().state, ToolRunDone);
    MediaFileInfo info;
    std::wstring error;
    // The result is ignored because it is false for a song without a cover; the fields are filled
    // all the same.
    decode.GetMediaInfo(para.dstPath, &info, &error);
    EXPECT_TRUE(info.hasAudio);
    EXPECT_FALSE(info.hasVideo);
    // Position 0 means that the name starts with MP3, whatever words follow it.
    EXPECT_EQ(info.audioCodecName.find(L"MP3"), 0u)
        << std::string(info.audioCodecName.begin(), info.audioCodecName.end());
    EXPECT_GT(info.duration, 500000);

    for (const fs::path& file : {dir / "tune.mid", source, dir / "missing.wma"}) {
        CKvTranscodePara request;
        request.srcPath = file.wstring();
        request.dstPath = L"untouched";
        EXPECT_FALSE(decode.TranscodeToMP3(&request)) << file;
        EXPECT_EQ(request.dstPath, L"untouched");
        EXPECT_FALSE(decode.IsTranscoding());
    }
}

// A converted song keeps its title, artist and album, in an ID3v2.3 tag.
TEST_F(TranscodeTest, AConvertedSongKeepsItsTags)
{
    ASSERT_TRUE(testsupport::makeTaggedSong(dir / "tagged.wma", {"Old Song", "WMA Artist", "WMA Album"}));
    para.srcPath = (dir / "tagged.wma").wstring();
    ASSERT_TRUE(decode.TranscodeToMP3(&para));
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_EQ(current().state, ToolRunDone);
    // The byte after "ID3" is the major version, 3 for ID3v2.3. The length is given so that
    // exactly these four bytes are compared.
    EXPECT_EQ(testsupport::readFileBytes(para.dstPath).substr(0, 4), std::string("ID3\x03", 4));
    MediaFileInfo info;
    std::wstring error;
    decode.GetMediaInfo(para.dstPath, &info, &error);
    EXPECT_EQ(info.metadata[L"title"], L"Old Song");
    EXPECT_EQ(info.metadata[L"artist"], L"WMA Artist");
    EXPECT_EQ(info.metadata[L"album"], L"WMA Album");
}

// Matroska of sound alone (a ringtone) is a song: it becomes an MP3 that
// keeps its tags; a Matroska video is no song.
TEST_F(TranscodeTest, MatroskaOfSoundAloneConvertsToAnMp3WithItsTags)
{
    ASSERT_TRUE(testsupport::makeSoundOnlyMatroska(dir / "ring.mkv", {"Ring Title", "Ring Artist", "Ring Album"}));
    para.srcPath = (dir / "ring.mkv").wstring();
    ASSERT_TRUE(decode.TranscodeToMP3(&para));
    expectOwnOutput(para.dstPath, CKvClipDecode::videoFolder(), "ring.mp3");
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_EQ(current().state, ToolRunDone);
    MediaFileInfo info;
    std::wstring error;
    decode.GetMediaInfo(para.dstPath, &info, &error);
    EXPECT_EQ(info.audioCodecName.find(L"MP3"), 0u);
    EXPECT_EQ(info.metadata[L"title"], L"Ring Title");
    EXPECT_EQ(info.metadata[L"artist"], L"Ring Artist");
    EXPECT_EQ(info.metadata[L"album"], L"Ring Album");

    CKvTranscodePara video;
    video.srcPath = source.wstring(); // a Matroska video
    EXPECT_FALSE(decode.TranscodeToMP3(&video));
    EXPECT_FALSE(decode.IsTranscoding());
}

// A source in the conversion folder under the name its conversion wants is
// never written: the output takes a name of its own.
TEST_F(TranscodeTest, ASourceInTheConversionFolderIsNeverItsOutput)
{
    fs::path video(CKvClipDecode::videoFolder());
    fs::create_directories(video);
    // Takes the very name that a conversion of clip.mp4 would want in this folder.
    fs::copy_file(source, video / "clip.mp4");
    // Writes to the output and then fails, so the source has to survive both the writing and the
    // removal of the failed output.
    useFakeFfmpeg("write {last} 10\nexit 1\n");
    para.srcPath = (video / "clip.mp4").wstring();
    ASSERT_TRUE(decode.TranscodeToMP4(&para));
    EXPECT_NE(fs::path(para.dstPath), video / "clip.mp4");
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(testsupport::readFileBytes(video / "clip.mp4"), testsupport::readFileBytes(source));
}

TEST_F(TranscodeTest, VideoFolderLinkedByAnotherUserIsNotWrittenThrough)
{
    if (!testsupport::OtherUser::available())
        GTEST_SKIP() << "needs root to act as a second user";
    const fs::path shared = testsupport::makeSharedTempDir();
    const testsupport::VictimFolder victim;
    // The other user puts a link under the folder name that the conversion would normally use;
    // following it would write into the victim's folder.
    ASSERT_TRUE(
        testsupport::OtherUser::does([&] { return testsupport::plantLink(victim.path(), shared / "Tessarin"); }));
    // Set after the decoder object was made, so the expected path below also shows that the folder
    // is worked out anew for the conversion.
    setenv("TMPDIR", shared.c_str(), 1);
    useFakeFfmpeg(CopiesItsInput);

    ASSERT_TRUE(decode.TranscodeToMP4(&para));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(current().state, ToolRunDone);
    // With the usual name taken by the link, the folder carries the user's id in its name instead,
    // and the conversion goes through there.
    const fs::path own = shared / ("Tessarin-" + std::to_string(::geteuid())) / "Video";
    expectOwnOutput(para.dstPath, own, "my clip.mp4");
    EXPECT_TRUE(fs::exists(fs::path(para.dstPath)));
    EXPECT_TRUE(victim.untouched());
}

TEST_F(TranscodeTest, MissingFfmpegFails)
{
    // Takes over PATH for the rest of the test, without the system's programs behind it.
    testsupport::FakeToolFolder noPrograms; // PATH without ffmpeg
    // True although ffmpeg cannot be started: the request itself is in order, and the failure
    // arrives through the block, as finished with nothing done.
    EXPECT_TRUE(decode.TranscodeToMP4(&para));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(current().state, ToolRunNone);
    EXPECT_EQ(block.snapshot().finished, 1);
    EXPECT_EQ(block.snapshot().done, 0);
}

TEST_F(TranscodeTest, UnknownProfileStartsNothing)
{
    useFakeFfmpeg("write {last} 10\n");
    para.profile = 7;
    // An unknown profile is likewise accepted and then ends as a failure, without ffmpeg having
    // been called.
    EXPECT_TRUE(decode.TranscodeToMP4(&para));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(block.snapshot().finished, 1);
    EXPECT_EQ(block.snapshot().done, 0);
    EXPECT_TRUE(tools.recordedArguments().empty());
}

TEST_F(TranscodeTest, WithoutTheLibrariesTheSourceIsNotChecked)
{
    LibavNames names;
    names.avcodec = "libavcodec.so.0-not-installed";
    CKvClipDecode hidden(names);
    useFakeFfmpeg("exit 1\n");
    testsupport::writeFileBytes(dir / "text.mov", "no video here");
    para.srcPath = (dir / "text.mov").wstring();
    // The same text file is refused when the libraries are there to look into it. Without them it
    // is let through, and ffmpeg's exit code decides.
    EXPECT_TRUE(hidden.TranscodeToMP4(&para));
    ASSERT_TRUE(testsupport::waitFor([&] { return !hidden.IsTranscoding(); }));
    EXPECT_EQ(block.snapshot().finished, 1);
    EXPECT_EQ(block.snapshot().done, 0);
    EXPECT_FALSE(tools.recordedArguments().empty());
}

TEST_F(TranscodeTest, UnwritableVideoFolderIsRefused)
{
    fs::path video(CKvClipDecode::videoFolder());
    // A plain file takes the place of the folder, which stops even root from writing there, as
    // taking away permissions would not.
    fs::remove_all(video); // made when the library started
    fs::create_directories(video.parent_path());
    testsupport::writeFileBytes(video, "a file where the folder belongs");
    ASSERT_TRUE(fs::is_regular_file(video));
    useFakeFfmpeg("");
    // The output is prepared before ffmpeg starts, so this failure shows in the return value and
    // not in the block.
    EXPECT_FALSE(decode.TranscodeToMP4(&para));
    EXPECT_FALSE(decode.IsTranscoding());
    EXPECT_TRUE(tools.recordedArguments().empty());
}

TEST_F(TranscodeTest, CancelAfterAFinishedConversionDeletesItsOutput)
{
    useFakeFfmpeg(CopiesItsInput);
    ASSERT_TRUE(decode.TranscodeToMP4(&para));
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(fs::exists(fs::path(para.dstPath)));
    // On an idle decoder this discards the result of the last conversion, its file and its record.
    // Whoever wants to keep the output must take it before cancelling.
    decode.CancelTranscode();
    EXPECT_FALSE(fs::exists(fs::path(para.dstPath)));
    EXPECT_TRUE(current().srcPath.empty());
}

TEST_F(TranscodeTest, PreviewStartsFfplayWithTheWholePath)
{
    tools.add("ffplay");
    tools.setScript("");
    EXPECT_TRUE(decode.PreviewVideo(source.wstring()));
    // The preview runs apart from the caller, so its arguments may be recorded some time after the
    // call returned.
    ASSERT_TRUE(waitFor([&] { return !tools.recordedArguments().empty(); }));
    // Exact arguments in exact order. The title is the bare file name, and the path with its blank
    // arrives as one argument.
    EXPECT_THAT(tools.recordedArguments(),
                testing::ElementsAre("-x", "853", "-y", "480", "-window_title", "my clip.mkv", source.string()));
}

TEST_F(TranscodeTest, PreviewOfMusicStartsNothingAndMissingFfplayFails)
{
    tools.add("ffplay");
    // This song was never made, yet the answer is true: a music name is passed over without
    // starting a player. A video without ffplay gives false.
    EXPECT_TRUE(decode.PreviewVideo((dir / "song.mp3").wstring()));
    testsupport::FakeToolFolder noPrograms;
    EXPECT_FALSE(decode.PreviewVideo(source.wstring()));
    EXPECT_TRUE(tools.recordedArguments().empty());
}

// How a conversion ends, as the record tells it after the run: only an output
// that holds the whole source is kept, and a failure says why.
TEST_F(TranscodeTest, AConversionKeepsOnlyAWholeOutputAndSaysWhyNot)
{
    ASSERT_TRUE(testsupport::makeAudio(dir / "song.wma", 30, {"-c:a", "wmav2", "-f", "asf"}));
    ASSERT_TRUE(testsupport::makeAudio(dir / "short.mp3", 5, {"-c:a", "libmp3lame"}));
    ASSERT_TRUE(testsupport::makeAudio(dir / "whole.mp3", 30, {"-c:a", "libmp3lame"}));
    // Five seconds where the source holds thirty. The fake ends without an error, so only a look
    // at the output's length can find this out.
    const std::string shortOutput = "copy {last} " + (dir / "short.mp3").string() + "\n";
    const std::string wholeOutput = "copy {last} " + (dir / "whole.mp3").string() + "\n";
    struct Case
    {
        const char* what;
        std::string script;
        // The limit for the output's size: -1 sets none, while 0 is a real limit that leaves room
        // for nothing.
        int64_t maxOutputBytes;
        TranscodeFailure failure;
    };
    // The exit code, ffmpeg's own error lines and the output's length are each tried alone. A
    // whole output with the decode error code is still damaged; the same words inside a file name
    // or a title line change nothing; 5000 bytes are too large for a limit of 4000.
    const Case cases[] = {
        {"whole", wholeOutput, -1, TranscodeNoFailure},
        {"decode errors", wholeOutput + "exit " + std::to_string(FfmpegDecodeErrorsExit) + "\n", -1, TranscodeDamaged},
        // What a file name or a tag brings into ffmpeg's output counts for nothing.
        {"ffmpeg's error text in a name or tag",
         "eprint Output #0, mp3, to '/v/.convert-Ab3dE9-Error while decoding stream #0:0.mp3':\\n\n"
         "eprint     title           : Error while decoding stream #0:0: Invalid data found\\n\n"
             + wholeOutput,
         -1, TranscodeNoFailure},
        {"well short of the length stated", shortOutput, -1, TranscodeDamaged},
        {"the disk full",
         "write {last} 4000\neprint Error writing trailer of x.mp3: No space left on device\\n\n"
         "eprint Conversion failed!\\n\nexit 1\n",
         -1, TranscodeNoSpace},
        {"beyond its bound", "write {last} 5000\n", 4000, TranscodeTooLarge},
        {"a device without any room", "write {last} 5000\n", 0, TranscodeTooLarge},
        {"another failure", "write {last} 4000\nexit 1\n", -1, TranscodeFailed},
    };
    // The cases share one decoder, so each also shows that the failure of the case before does not
    // carry over into the next record.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useFakeFfmpeg(c.script);
        CKvTranscodePara request;
        request.srcPath = (dir / "song.wma").wstring();
        request.maxOutputBytes = c.maxOutputBytes;
        ASSERT_TRUE(decode.TranscodeToMP3(&request));
        ASSERT_TRUE(waitUntilIdle());
        const CKvTranscodePara after = current();
        // The failure stays readable after a failed run has reset the state and the paths.
        EXPECT_EQ(after.failure, c.failure);
        EXPECT_EQ(after.state, c.failure == TranscodeNoFailure ? ToolRunDone : ToolRunNone);
        EXPECT_EQ(fs::exists(fs::path(request.dstPath)), c.failure == TranscodeNoFailure);
    }
}

// A source that states no length (a WebM as browsers record it) or whose
// length is only estimated from a clock that jumps (two MPEG recordings
// joined with cat, the second's clock an hour on) is kept when its
// conversion holds what its packets hold, and refused as damaged when the
// conversion comes out short of that.
TEST_F(TranscodeTest, WithoutATrueStatedLengthTheOutputMustHoldWhatThePacketsHold)
{
    const std::vector<fs::path> sources = {dir / "joined.mpg", dir / "recorded.webm"};
    ASSERT_TRUE(testsupport::makeJoinedRecording(sources[0], 10));
    ASSERT_TRUE(testsupport::makeLiveRecording(sources[1], 10));
    ASSERT_TRUE(testsupport::makeVideo(dir / "short.mp4", 64, 48, 3.0));
    // No fake has been added yet, so these are real conversions; the fake that follows makes the
    // short ones.
    for (const fs::path& source : sources) { // the system's ffmpeg
        SCOPED_TRACE(source.filename().string());
        para.srcPath = source.wstring();
        ASSERT_TRUE(decode.TranscodeToMP4(&para));
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(current().state, ToolRunDone);
        EXPECT_EQ(current().failure, TranscodeNoFailure);
        MediaFileInfo info;
        std::wstring error;
        decode.GetMediaInfo(para.dstPath, &info, &error);
        // Ten seconds within half a second. An estimate taken from the joined recording's clock,
        // which jumps by an hour, would be far outside.
        EXPECT_NEAR(static_cast<double>(info.duration), 10e6, 0.5e6);
    }
    // Three seconds for sources whose packets hold ten. No stated length exposes this, so the
    // packets have to be counted.
    useFakeFfmpeg("copy {last} " + (dir / "short.mp4").string() + "\n");
    for (const fs::path& source : sources) {
        SCOPED_TRACE(source.filename().string());
        para.srcPath = source.wstring();
        ASSERT_TRUE(decode.TranscodeToMP4(&para));
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(current().failure, TranscodeDamaged);
        EXPECT_FALSE(fs::exists(fs::path(para.dstPath)));
    }
}

// A video that lost a stretch is refused as damaged, by the system's
// ffmpeg, when its demuxer skips it (its sound then holds less than it
// spans); noise inside frames, which the decoder conceals, may pass at the
// whole length; pictures that leave a gap in their timestamps are a low
// frame rate, kept whole. The same videos whole are kept.
TEST_F(TranscodeTest, ADamagedVideoIsNamedDamagedAndTheSameVideoWholeIsKept)
{
    // A constant expression, which the lambdas below may use without capturing it.
    constexpr double Seconds = 20;
    enum class Fate
    {
        Damaged,
        Kept, // at its whole length
        KeptOrDamaged, // either; never kept short
    };
    struct Case
    {
        const char* what;
        std::string name;
        std::function<bool(const fs::path&)> make;
        // Changes the file or makes it again in place, after make has written it whole.
        std::function<void(const fs::path&)> damage;
        Fate fate;
    };
    const auto h264 = [](const std::vector<std::string>& extra) {
        return [extra](const fs::path& file) { return testsupport::makeVideo(file, 160, 128, Seconds, extra); };
    };
    const auto live = [](const fs::path& file) { return testsupport::makeLiveRecording(file, Seconds); };
    const auto noise = [](double at, std::size_t bytes) {
        return [at, bytes](const fs::path& file) { testsupport::overwriteWithNoise(file, at, bytes); };
    };
    // Here the amount is a share and not a number of bytes: a fifth of the file, starting at two
    // fifths.
    const auto fifth = [](const fs::path& file) { testsupport::overwriteWithNoise(file, 0.4, 0.2); };
    // Short ASF and FLV files, whose pictures state no duration; made again
    // with 1.5 s of pictures cut out (their timestamps kept), a hole.
    const auto unstated = [](const std::vector<std::string>& format) {
        return [format](const fs::path& file) { return testsupport::makeVideo(file, 160, 128, 4, format); };
    };
    const auto pictureHole = [](const std::vector<std::string>& format) {
        // Returns nothing, as ASSERT_TRUE inside it requires.
        return [format](const fs::path& file) {
            // Drops the pictures from 1.5 s to 3 s. Passthrough keeps the times of the others;
            // otherwise ffmpeg could fill the gap with repeated pictures, and no hole would be
            // left.
            std::vector<std::string> args = {"-vf", "select='not(between(t,1.5,3))'", "-fps_mode", "passthrough"};
            args.insert(args.end(), format.begin(), format.end());
            ASSERT_TRUE(testsupport::makeVideo(file, 160, 128, 4, args));
        };
    };
    const Case cases[] = {
        {"H.264 Matroska with 4 KB of noise", "noise.mkv", h264({"-c:v", "libx264"}), noise(0.5, 4096),
         Fate::KeptOrDamaged},
        {"Matroska with a fifth overwritten", "fifth.mkv", h264({"-c:v", "libx264"}), fifth, Fate::Damaged},
        {"WebM without a stated length, a fifth overwritten", "fifth.webm", live, fifth, Fate::Damaged},
        {"H.264 transport stream with 4 KB of noise, concealed", "noise.ts", h264({"-c:v", "libx264", "-c:a", "mp2"}),
         noise(0.5, 4096), Fate::KeptOrDamaged},
        {"WMV with a gap in its pictures", "hole.wmv", unstated({"-f", "asf"}), pictureHole({"-f", "asf"}), Fate::Kept},
        {"FLV with a gap in its pictures", "hole.flv", unstated({"-ar", "22050"}), pictureHole({"-ar", "22050"}),
         Fate::Kept},
    };
    for (const Case& c : cases) {
        int64_t wholeLength = 0; // of the conversion of the video whole
        // The whole video has to come first, because its converted length is the measure for the
        // damaged one.
        for (const bool damaged : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (damaged ? "" : ", whole"));
            const fs::path video = dir / c.name;
            ASSERT_TRUE(c.make(video));
            if (damaged)
                c.damage(video);
            para.srcPath = video.wstring();
            ASSERT_TRUE(decode.TranscodeToMP4(&para));
            ASSERT_TRUE(waitUntilIdle());
            // Undamaged videos must be kept in every case, so a check that is too strict fails as
            // surely as one that is too lax.
            const Fate fate = damaged ? c.fate : Fate::Kept;
            const bool kept = current().failure == TranscodeNoFailure;
            EXPECT_EQ(fs::exists(fs::path(para.dstPath)), kept);
            if (fate != Fate::KeptOrDamaged) {
                EXPECT_EQ(current().failure, fate == Fate::Damaged ? TranscodeDamaged : TranscodeNoFailure);
            } else if (!kept) {
                // Where either end is allowed, a refusal must still give damage as its reason and
                // not a general failure.
                EXPECT_EQ(current().failure, TranscodeDamaged);
            }
            if (kept) {
                MediaContent output;
                std::wstring error;
                ASSERT_TRUE(decode.GetContent(para.dstPath, &output, {}, &error));
                if (!damaged)
                    wholeLength = output.length;
                // Less than a second may be missing. Against a whole length of 20 s, 19.2 s passes
                // and 19 s does not.
                EXPECT_GT(output.length + 1000000, wholeLength) << "kept short";
            }
            // Removes the output that was kept and clears the record before the next round.
            decode.CancelTranscode();
        }
    }
}

// A conversion whose guard is killed, and with it ffmpeg, was stopped: the
// file is not named as one that cannot be converted.
TEST_F(TranscodeTest, AConversionWhoseGuardIsKilledIsNamedStopped)
{
    useFakeFfmpeg("write {last} 4000\nhang\n");
    ASSERT_TRUE(decode.TranscodeToMP4(&para));
    // The recorded process id is 0 until the fake has started.
    ASSERT_TRUE(waitFor([&] { return tools.recordedPid() != 0; }));
    // ffmpeg is a child of the guard, so its parent is the process to kill.
    const int guard = testsupport::parentOf(tools.recordedPid());
    // A parent of 1 would mean that ffmpeg had already lost its guard. Together with the next
    // check this keeps the signal from hitting init or the test itself.
    ASSERT_GT(guard, 1);
    ASSERT_NE(guard, ::getpid());
    ASSERT_EQ(::kill(guard, SIGKILL), 0);
    ASSERT_TRUE(waitUntilIdle());
    // A kill from outside has a value of its own, apart from TranscodeFailed, which speaks of the
    // file.
    EXPECT_EQ(current().failure, TranscodeStopped);
    EXPECT_EQ(current().state, ToolRunNone);
    EXPECT_FALSE(fs::exists(fs::path(para.dstPath)));
}

// A playlist named as a song or a video is neither: it is refused before
// ffmpeg starts, and the file it names is never opened.
TEST_F(TranscodeTest, APlaylistIsNoSongNorVideo)
{
    const fs::path named = dir / "named.mp3";
    ASSERT_TRUE(testsupport::makeAudio(named, 5, {"-c:a", "libmp3lame"}));
    // A well-formed playlist that names a real song, so a reader that followed it would find sound
    // and accept the file.
    const std::string playlist = "#EXTM3U\n#EXT-X-TARGETDURATION:5\n#EXTINF:5.0,\n" + named.string()
                                 + "\n#EXT-X-ENDLIST\n";
    testsupport::writeFileBytes(dir / "playlist.wma", playlist);
    testsupport::writeFileBytes(dir / "playlist.avi", playlist);
    // Begins after the song has been written, so that making it does not count as an opening.
    const testsupport::OpenWatch watch(named);
    ASSERT_TRUE(watch.watching());
    // The fake would copy whatever it is given, so a playlist let through would leave recorded
    // arguments behind.
    useFakeFfmpeg(CopiesItsInput);
    CKvTranscodePara song;
    song.srcPath = (dir / "playlist.wma").wstring();
    EXPECT_FALSE(decode.TranscodeToMP3(&song));
    CKvTranscodePara video;
    video.srcPath = (dir / "playlist.avi").wstring();
    EXPECT_FALSE(decode.TranscodeToMP4(&video));
    EXPECT_TRUE(tools.recordedArguments().empty()) << "ffmpeg started";
    MediaFileInfo info;
    std::wstring error;
    EXPECT_FALSE(decode.GetMediaInfo((dir / "playlist.wma").wstring(), &info, &error));
    EXPECT_FALSE(watch.opened());
}

// The source is read as it was opened: the caller's descriptor, whatever
// the path leads to meanwhile.
TEST_F(TranscodeTest, TheSourceIsReadThroughTheCallersDescriptor)
{
    const kvplatform::UniqueFd opened(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(opened.valid());
    const std::string original = testsupport::readFileBytes(source);
    ASSERT_TRUE(testsupport::makeVideo(dir / "other.mkv", 32, 24, 2.0, {"-c:v", "mpeg4"}));
    // The path now leads to another video, while the first stays reachable through the open
    // descriptor: a rename replaces the directory entry, not the open file.
    fs::rename(dir / "other.mkv", source);
    useFakeFfmpeg(CopiesItsInput);
    // The test keeps ownership of the descriptor, which stays open until after the conversion has
    // ended.
    para.sourceFd = opened.get();
    ASSERT_TRUE(decode.TranscodeToMP4(&para));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(current().state, ToolRunDone);
    EXPECT_EQ(testsupport::readFileBytes(fs::path(para.dstPath)), original);
}

// Two processes converting songs of one name at once each get their own
// output (two library objects stand for them here).
TEST_F(TranscodeTest, ConversionsOfOneNameAtOnceNeverShareAnOutput)
{
    fs::create_directories(dir / "a");
    fs::create_directories(dir / "b");
    // The two songs differ in length and so in their bytes, which lets the comparison at the end
    // notice outputs that were mixed up.
    ASSERT_TRUE(testsupport::makeAudio(dir / "a" / "song.wma", 1, {"-c:a", "wmav2", "-f", "asf"}));
    ASSERT_TRUE(testsupport::makeAudio(dir / "b" / "song.wma", 2, {"-c:a", "wmav2", "-f", "asf"}));
    // Both fakes wait for the same file, so the two conversions overlap until the one release
    // frees them.
    useFakeFfmpeg(releaseCommand() + CopiesItsInput);
    CKvClipDecode other;
    CKvTranscodePara first;
    first.srcPath = (dir / "a" / "song.wma").wstring();
    CKvTranscodePara second;
    second.srcPath = (dir / "b" / "song.wma").wstring();
    ASSERT_TRUE(decode.TranscodeToMP3(&first));
    ASSERT_TRUE(other.TranscodeToMP3(&second));
    EXPECT_NE(first.dstPath, second.dstPath);
    release();
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(waitFor([&] { return !other.IsTranscoding(); }));
    EXPECT_EQ(testsupport::readFileBytes(fs::path(first.dstPath)), testsupport::readFileBytes(dir / "a" / "song.wma"));
    EXPECT_EQ(testsupport::readFileBytes(fs::path(second.dstPath)), testsupport::readFileBytes(dir / "b" / "song.wma"));
}

// At its start the library removes what conversions of ended processes
// left, by their names, and nothing else: not what a live conversion holds.
// The guard is looked for only beside the library: a program of its name on
// PATH never stands in for a missing one (a stand-in that ran nothing made a
// song "damaged"), and the log names the guard that is missing.
TEST(ClipDecodeLibrary, AGuardMissingBesideTheLibraryIsNamedAndNothingStandsIn)
{
    const fs::path folder = testsupport::makeTempDir("without-guard");
    // Only the library is copied, so the new folder has no guard beside it.
    const fs::path library = testsupport::copyProgram(testsupport::suiteProgram("libClipDecode.so"), folder);
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    auto factory = reinterpret_cast<IKvDecodeInterface* (*)()>(dlsym(handle, "FP_GetDecInstance"));
    ASSERT_NE(factory, nullptr);
    IKvDecodeInterface* decode = factory();
    testsupport::FakeToolFolder tools(true); // the stand-in first, then the system's programs
    // A program with the guard's name, first on PATH. It would be found at once if the guard were
    // searched for by name.
    tools.add(kvplatform::ToolGuardName);
    const fs::path media = testsupport::makeTempDir("media");
    ASSERT_TRUE(testsupport::makeFileOfItsKind(media / "song.wma"));
    ASSERT_TRUE(testsupport::makeVideo(media / "clip.mkv", 64, 48, 1.0, {"-c:v", "mpeg4"}));
    const std::string guard = (folder / kvplatform::ToolGuardName).string();

    CKvTranscodePara para;
    para.srcPath = (media / "song.wma").wstring();
    // The start is accepted, and the missing guard shows as the failure of the run. The preview
    // below reports it straight away by returning false.
    ASSERT_TRUE(decode->TranscodeToMP3(&para));
    ASSERT_TRUE(waitFor([&] { return !decode->IsTranscoding(); }));
    CKvTranscodePara after;
    decode->GetTranscodePara(&after);
    EXPECT_EQ(after.failure, TranscodeFailed);
    EXPECT_FALSE(decode->PreviewVideo((media / "clip.mkv").wstring()));

    EXPECT_EQ(tools.recordedPid(), 0) << "a stand-in for the guard ran";
    // The log is read after both attempts, so it has to hold a line for ffmpeg and one for ffplay,
    // each with the full path where the guard was expected.
    const std::string log = testsupport::mainLogText();
    for (const char* program : {"ffmpeg", "ffplay"})
        EXPECT_THAT(log,
                    testing::HasSubstr(std::string(program) + " was not started: its guard " + guard + " is missing"));
    dlclose(handle);
}

TEST(ConversionLeftovers, TheStartRemovesOnlyWhatEndedConversionsLeft)
{
    const fs::path video(CKvClipDecode::videoFolder());
    fs::create_directories(video);
    fs::permissions(video.parent_path(), fs::perms::owner_all);
    fs::permissions(video, fs::perms::owner_all);
    // The pattern for removal is ".convert-", six letters or digits, a hyphen and the wanted name.
    const std::vector<std::string> leftovers = {".convert-Ab3dE9-song.mp3", ".convert-000000-clip.mp4"};
    // Each name misses the pattern by one thing: a tag of five characters, no hyphen after the
    // tag, no prefix, text before the prefix, a hyphen inside the tag. The last one fits, and the
    // lock below is what saves it.
    const std::vector<std::string> kept = {
        ".convert-Ab3dE-song.mp3",   ".convert-Ab3dE9song.mp3",  "song.mp3",
        "x.convert-Ab3dE9-song.mp3", ".convert-Ab3-E9-song.mp3", ".convert-Held01-song.mp3"};
    for (const std::string& name : leftovers)
        testsupport::writeFileBytes(video / name, "half");
    for (const std::string& name : kept)
        testsupport::writeFileBytes(video / name, "mine");
    // An flock lock belongs to the open file and not to the process, so the decoder meets it
    // through its own descriptor even though both are in this process.
    const kvplatform::UniqueFd held(::open((video / ".convert-Held01-song.mp3").c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(held.get(), LOCK_EX), 0);

    // Making the object is what clears the folder, so the files and the lock have to be in place
    // before this line.
    CKvClipDecode decode;
    for (const std::string& name : leftovers)
        EXPECT_FALSE(fs::exists(video / name)) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(fs::exists(video / name)) << name;
}

} // namespace
