// What a file holds decides what becomes of it: a song holds sound whose
// first frames decode, a video sound or pictures; a conversion is damaged
// only when what the decoder got out of the source falls short of what the
// source should hold. Made files of each kind, each with its fate; reads of
// a mount whose reads stall hold up nobody else.

#include "KvClipDecode.h"

#include "ContentRead.h"

#include "support/FakeTools.h"
#include "support/MediaFiles.h"
#include "support/StallingMount.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace fs = std::filesystem;
using testsupport::waitFor;

namespace {

// What becomes of a file.
enum class Fate
{
    Song, // a song copied as it is: its sound decodes
    ConvertedSong, // converted into an MP3 of its whole length
    ConvertedVideo, // converted into an MP4 of its whole length
    NoSound, // holds no sound that decodes: no song, and no conversion starts
    Damaged, // its conversion falls short
};

const char* fateName(Fate fate)
{
    switch (fate) {
    case Fate::Song:
        return "a song";
    case Fate::ConvertedSong:
        return "converted to a song";
    case Fate::ConvertedVideo:
        return "converted to a video";
    case Fate::NoSound:
        return "no sound";
    case Fate::Damaged:
        return "damaged";
    }
    return "";
}

struct Case
{
    std::string name;
    std::function<bool(const fs::path&)> make;
    Fate fate;
    double seconds = 0; // of a conversion's output
};

std::function<bool(const fs::path&)> bytes(const std::string& text)
{
    return [text](const fs::path& file) {
        testsupport::writeFileBytes(file, text);
        return true;
    };
}

// A video of the container (ffmpeg's arguments), 4 s, with `cut` bytes cut off its end.
std::function<bool(const fs::path&)> cutVideo(std::vector<std::string> format, std::size_t cut)
{
    return [format, cut](const fs::path& file) {
        if (!testsupport::makeVideo(file, 160, 128, 4, format))
            return false;
        fs::resize_file(file, fs::file_size(file) - cut);
        return true;
    };
}

std::string utf16Page()
{
    const std::string page = "<!DOCTYPE html><html><body>Not found</body></html>";
    std::string utf16 = "\xff\xfe";
    for (char c : page)
        utf16 += std::string{c, '\0'};
    return utf16;
}

class FileContentTest : public testing::Test
{
protected:
    CKvTranscodePara convert(const fs::path& file, bool song)
    {
        CKvTranscodePara para;
        para.srcPath = file.wstring();
        started = song ? decode.TranscodeToMP3(&para) : decode.TranscodeToMP4(&para);
        if (started) {
            EXPECT_TRUE(waitFor([&] { return !decode.IsTranscoding(); }));
        }
        CKvTranscodePara after;
        decode.GetTranscodePara(&after);
        return after;
    }

    fs::path dir = testsupport::makeTempDir("content");
    CKvClipDecode decode;
    bool started = false;
};

TEST_F(FileContentTest, EachFileBecomesWhatItHolds)
{
    const auto song = [](const std::vector<std::string>& format) {
        return [format](const fs::path& file) { return testsupport::makeAudio(file, 3, format); };
    };
    const std::vector<std::string> ts = {"-c:v", "libx264", "-c:a", "aac", "-f", "mpegts"};
    const std::vector<std::string> ps = {"-c:v", "mpeg2video", "-c:a", "mp2", "-f", "mpeg"};
    const std::vector<std::string> mkv = {"-c:v", "libx264", "-c:a", "aac", "-f", "matroska"};
    const std::vector<std::string> webm = {"-c:v", "libvpx", "-c:a", "libopus", "-f", "webm"};
    const Case cases[] = {
        {"song.mp3", song({"-c:a", "libmp3lame"}), Fate::Song},
        {"song.wma", song({"-c:a", "wmav2", "-f", "asf"}), Fate::ConvertedSong, 3},
        {"frames of 1.49 s without durations.mka",
         [](const fs::path& file) { return testsupport::makeUnstatedFramesSong(file, 3.55); }, Fate::ConvertedSong,
         3.55},
        {"pictures 133 ms apart stating 33 ms.webm", testsupport::makeSlowPictureWebm, Fate::ConvertedVideo, 4.8},
        {"silent.wma", testsupport::makeSilentWma, Fate::NoSound},
        {"one-line page.mp3",
         bytes("<!DOCTYPE html><html><head><title>404</title></head><body>Not found</body></html>"), Fate::NoSound},
        {"minified page.mp3",
         bytes("<html><head><script>var a=1;function f(){return a}</script></head><body><div id=x>"
               + std::string(6000, 'x') + "</div></body></html>\n"),
         Fate::NoSound},
        {"reply.mp3", bytes(R"({"error":{"code":403,"message":"Forbidden"}})"), Fate::NoSound},
        {"utf-16 page.mp3", bytes(utf16Page()), Fate::NoSound},
        {"playlist.mp3", bytes("#EXTM3U\n#EXTINF:3,Song\x01\nsong.mp3\n"), Fate::NoSound},
        {"._song.mp3", bytes(testsupport::appleDoubleFile()), Fate::NoSound},
        {"empty.mp3", bytes(""), Fate::NoSound},
        {"transport stream cut by 100 bytes.mpg", cutVideo(ts, 100), Fate::ConvertedVideo, 4},
        {"program stream cut by 100 bytes.mpg", cutVideo(ps, 100), Fate::ConvertedVideo, 4},
        {"Matroska cut by 100 bytes.mkv", cutVideo(mkv, 100), Fate::ConvertedVideo, 4},
        {"WebM cut by 100 bytes.webm", cutVideo(webm, 100), Fate::ConvertedVideo, 4},
        {"Matroska cut in half.mkv",
         [&](const fs::path& file) {
             if (!testsupport::makeVideo(file, 160, 128, 10, mkv))
                 return false;
             fs::resize_file(file, fs::file_size(file) / 2);
             return true;
         },
         Fate::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + ": " + fateName(c.fate));
        const fs::path file = dir / c.name;
        ASSERT_TRUE(c.make(file));
        MediaContent content;
        std::wstring error;
        const bool read = decode.GetContent(file.wstring(), &content, {}, &error);
        EXPECT_EQ(read && content.sound, c.fate != Fate::NoSound) << testing::PrintToString(error);
        if (c.fate == Fate::NoSound) {
            CKvTranscodePara para;
            para.srcPath = file.wstring();
            EXPECT_FALSE(decode.TranscodeToMP3(&para)) << "a conversion of no sound started";
        }
        if (c.fate == Fate::Song || c.fate == Fate::NoSound)
            continue;
        const bool toSong = c.fate == Fate::ConvertedSong;
        if (c.fate != Fate::Damaged) {
            EXPECT_EQ(content.pictures, c.fate == Fate::ConvertedVideo);
        }
        const CKvTranscodePara after = convert(file, toSong || content.soundAlone());
        EXPECT_TRUE(started);
        if (c.fate == Fate::Damaged) {
            EXPECT_EQ(after.failure, TranscodeDamaged);
            continue;
        }
        EXPECT_EQ(after.state, ToolRunDone) << "failure " << after.failure;
        if (after.state != ToolRunDone)
            continue;
        MediaContent output;
        ASSERT_TRUE(decode.GetContent(after.dstPath, &output, {}, &error));
        EXPECT_TRUE(output.sound);
        EXPECT_EQ(output.pictures, !toSong);
        EXPECT_NEAR(static_cast<double>(output.length) / 1e6, c.seconds, 0.5);
        decode.CancelTranscode();
    }
}

// A mount whose reads stall, holding a Matroska video; the tests skip
// where no FUSE file system can be mounted.
class StalledReadTest : public FileContentTest
{
protected:
    void SetUp() override
    {
        fs::create_directories(dir / "shared");
        ASSERT_TRUE(testsupport::makeVideo(dir / "shared" / "clip.mkv", 64, 48, 1, {"-c:v", "mpeg4"}));
        ASSERT_TRUE(testsupport::makeAudio(local, 1, {"-c:a", "libmp3lame"}));
        mount = std::make_unique<testsupport::StallingMount>(dir / "shared", dir / "mount");
        if (!mount->mounted())
            GTEST_SKIP() << mount->error();
        mount->stallReads(true);
    }

    fs::path local = dir / "local.mp3";
    std::unique_ptr<testsupport::StallingMount> mount;
};

// A read stalled in the kernel holds up only its caller, and the caller only
// until it stops: meanwhile a local file's facts and content read.
TEST_F(StalledReadTest, AStalledReadEndsAtItsStopWhileOthersRead)
{
    std::atomic<bool> stop{false};
    std::atomic<int> answered{-1};
    std::wstring error;
    std::thread stalled([&] {
        MediaContent content;
        answered = decode.GetContent((mount->path() / "clip.mkv").wstring(), &content, [&] { return stop.load(); },
                                     &error);
    });
    ASSERT_TRUE(waitFor([&] { return mount->stalledReads() > 0; }));
    MediaFileInfo info;
    std::wstring localError;
    decode.GetMediaInfo(local.wstring(), &info, &localError); // false: a song without a cover
    EXPECT_TRUE(info.hasAudio);
    MediaContent content;
    EXPECT_TRUE(decode.GetContent(local.wstring(), &content, {}, &localError));
    EXPECT_TRUE(content.sound);
    EXPECT_EQ(answered, -1) << "the stalled read answered before its stop";
    stop = true;
    stalled.join();
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(error, L"the read was stopped");
    EXPECT_GT(mount->stalledReads(), 0) << "the read was left to end on its own";
}

// Reads left stalled are bounded in number: beyond them a read answers at
// once that reads stall, and reads go on once the stalled ones ended.
TEST_F(StalledReadTest, ReadsLeftStalledAreBoundedInNumber)
{
    for (int i = 0; i < MaxStalledReads; ++i) {
        MediaContent content;
        std::wstring error;
        // Left once it stalls beside those left before.
        EXPECT_FALSE(decode.GetContent((mount->path() / "clip.mkv").wstring(), &content,
                                       [&, i] { return mount->stalledReads() > i; }, &error));
    }
    ASSERT_TRUE(waitFor([&] { return mount->stalledReads() == MaxStalledReads; }));
    MediaContent content;
    std::wstring error;
    EXPECT_FALSE(decode.GetContent(local.wstring(), &content, {}, &error));
    EXPECT_EQ(error, L"reads of files stall: earlier ones have not ended");
    mount->stallReads(false);
    EXPECT_TRUE(waitFor([&] { return decode.GetContent(local.wstring(), &content, {}, &error); }))
        << testing::PrintToString(error) << " " << mount->stalledReads();
    EXPECT_TRUE(content.sound);
}

} // namespace
