// ClipDecode against the ffmpeg programs on the same generated clips:
//  - media facts with a thumbnail, 50 clips of 2 s: ClipDecode's
//    GetMediaInfo in this process against ffprobe plus "ffmpeg -ss 0 -i
//    clip -frames:v 1 thumb.jpg" as separate processes; the clock covers
//    all 50 clips of one side, the library's pass first; target at least
//    3x faster;
//  - conversion, 5 clips of 10 s: TranscodeToMP4 (from the call until the
//    library no longer converts) against ffmpeg run directly with the same
//    arguments (from its start to its exit), clip by clip in turn after one
//    warm-up of each; target under 5% overhead.
// One pass of each: the figures are single runs, not the spread of 5.
#include "ClipCommands.h"
#include "KvClipDecode.h"
#include "ToolLocator.h"
#include "ToolProcess.h"
#include "WideText.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int ClipCount = 50;
constexpr int ConversionCount = 5;

// Runs a program to its end, its output drained; true on exit code 0.
bool run(const fs::path& program, const std::vector<std::string>& args)
{
    kvplatform::ToolProcess process;
    if (process.start(program, args) != 0)
        return false;
    std::string sink;
    while (process.read(sink, 65536, std::chrono::milliseconds(1000)) != kvplatform::ReadResult::EndOfOutput)
        sink.clear();
    return process.wait().success();
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

bool makeClip(const fs::path& ffmpeg, const fs::path& file, int index, double seconds, const char* size)
{
    static const std::vector<std::vector<std::string>> codecs = {
        {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac"},
        {"-c:v", "mpeg4", "-c:a", "mp2"},
        {"-c:v", "mjpeg", "-c:a", "pcm_s16le"},
    };
    std::vector<std::string> args = {"-hide_banner",
                                     "-loglevel",
                                     "error",
                                     "-nostdin",
                                     "-y",
                                     "-f",
                                     "lavfi",
                                     "-i",
                                     std::string("testsrc=size=") + size
                                         + ":rate=25:duration=" + std::to_string(seconds),
                                     "-f",
                                     "lavfi",
                                     "-i",
                                     "sine=duration=" + std::to_string(seconds),
                                     "-shortest"};
    const auto& codec = codecs[static_cast<std::size_t>(index) % codecs.size()];
    args.insert(args.end(), codec.begin(), codec.end());
    args.push_back(file.string());
    return run(ffmpeg, args);
}

} // namespace

int main()
{
    fs::path ffmpeg = kvplatform::findTool("ffmpeg");
    fs::path ffprobe = kvplatform::findTool("ffprobe");
    if (ffmpeg.empty() || ffprobe.empty()) {
        std::puts("clipdecode_bench: ffmpeg and ffprobe are needed");
        return 1;
    }
    std::string pattern = (fs::temp_directory_path() / "clipdecode-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 1;
    fs::path root = pattern;
    setenv("TMPDIR", root.c_str(), 1);

    static const char* const extensions[] = {".mp4", ".mkv", ".avi"};
    std::vector<fs::path> clips;
    for (int i = 0; i < ClipCount; ++i) {
        fs::path clip = root / ("clip" + std::to_string(i) + extensions[i % 3]);
        if (!makeClip(ffmpeg, clip, i, 2.0, "320x240"))
            return 1;
        clips.push_back(clip);
    }

    CKvClipDecode decode;
    auto start = Clock::now();
    int thumbnails = 0;
    for (const fs::path& clip : clips) {
        MediaFileInfo info;
        std::wstring error;
        if (decode.GetMediaInfo(widetext::fromUtf8(clip.string()), &info, &error) && !info.thumbnail.empty())
            ++thumbnails;
    }
    double library = secondsSince(start);

    start = Clock::now();
    for (const fs::path& clip : clips) {
        run(ffprobe, {"-hide_banner", "-show_format", "-show_streams", clip.string()});
        run(ffmpeg, {"-hide_banner", "-nostdin", "-y", "-ss", "0", "-i", clip.string(), "-frames:v", "1",
                     (root / "thumb.jpg").string()});
    }
    double programs = secondsSince(start);
    std::printf("media facts + thumbnail, %d clips: GetMediaInfo %.3f s (%d thumbnails), ffprobe + ffmpeg %.3f s, "
                "%.1fx faster (target 3x): %s\n",
                ClipCount, library, thumbnails, programs, programs / library,
                programs >= 3 * library ? "met" : "MISSED");

    std::vector<fs::path> long_clips;
    for (int i = 0; i < ConversionCount; ++i) {
        fs::path clip = root / ("long" + std::to_string(i) + ".mkv");
        if (!makeClip(ffmpeg, clip, 1, 10.0, "640x480"))
            return 1;
        long_clips.push_back(clip);
    }
    // Alternating the two ways, after one warm-up run of each, keeps caches
    // and clock changes out of the comparison.
    auto convertWithLibrary = [&](const fs::path& clip) {
        CKvTranscodePara para;
        para.srcPath = widetext::fromUtf8(clip.string());
        auto begin = Clock::now();
        if (!decode.TranscodeToMP4(&para))
            return -1.0;
        while (decode.IsTranscoding())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return secondsSince(begin);
    };
    auto convertDirectly = [&](const fs::path& clip) {
        auto begin = Clock::now();
        run(ffmpeg, ffmpegArguments(clip, root / "direct.mp4", 1));
        return secondsSince(begin);
    };
    convertWithLibrary(long_clips.front());
    convertDirectly(long_clips.front());
    double converted = 0;
    double direct = 0;
    for (const fs::path& clip : long_clips) {
        converted += convertWithLibrary(clip);
        direct += convertDirectly(clip);
    }
    double overhead = (converted - direct) / direct * 100.0;
    std::printf("conversion, %d clips of 10 s: TranscodeToMP4 %.3f s, ffmpeg directly %.3f s, overhead %.1f%% "
                "(target under 5%%): %s\n",
                ConversionCount, converted, direct, overhead, overhead < 5.0 ? "met" : "MISSED");

    std::error_code ec;
    fs::remove_all(root, ec);
    return 0;
}
