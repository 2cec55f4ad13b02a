/*
 * Makes small media files with ffmpeg, has them read through the FFmpeg libraries, and checks the
 * facts, tags, thumbnails and error texts that come back. The fixture gives each test a decoder
 * object and a folder: a test writes its file there, reads it, and looks at the filled record as
 * well as at the returned success. Thumbnails are decoded again by the ffmpeg program, so that
 * check does not rest on the code being tested. Later tests go beneath the decoder object, to the
 * reader with its deadline and to the library bindings, which are made to fail by giving them
 * names that do not exist. The last one loads the built shared object and calls its factory.
 */
#include "KvClipDecode.h"

#include "MediaErrors.h"
#include "WideText.h"
#include "support/ChildProcess.h"
#include "support/MainLog.h"
#include "support/MediaFiles.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <dlfcn.h>
#include <tuple>

namespace fs = std::filesystem;
using testsupport::makeVideo;

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with a decoder object of its
// own, and thumbnail options set on one object are not set on the next.
class MediaInfoTest : public testing::Test
{
protected:
    // Passes on the result of GetMediaInfo, which is false for a song without a cover too,
    // although the facts of its sound are filled in. Tests of such songs therefore ignore the
    // result and look at info.
    bool read(const fs::path& file, MediaFileInfo& info, std::wstring& error)
    {
        // The path goes from its UTF-8 bytes to wide text here, so the test of non-ASCII names
        // covers this conversion as well.
        return decode.GetMediaInfo(widetext::fromUtf8(file.string()), &info, &error);
    }

    // The thumbnail is a JPEG that decodes to a picture of this size (read
    // by ffmpeg as a JPEG: the library reads only songs and videos).
    void expectJpegOfSize(const std::vector<unsigned char>& jpeg, int width, int height)
    {
        // The checks below index from the end, and size() - 2 of an empty vector would wrap round
        // to a huge index. A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_GT(jpeg.size(), 4u);
        // A JPEG begins with the marker FF D8 and ends with FF D9, so a thumbnail that was cut
        // short or has bytes after its end fails here.
        EXPECT_EQ(jpeg[0], 0xFF);
        EXPECT_EQ(jpeg[1], 0xD8);
        EXPECT_EQ(jpeg[jpeg.size() - 2], 0xFF);
        EXPECT_EQ(jpeg[jpeg.size() - 1], 0xD9);
        fs::path file = dir / "thumbnail.jpg";
        testsupport::writeFileBytes(file, std::string(jpeg.begin(), jpeg.end()));
        // As many pixels as the size has, and at least as wide and as high:
        // a picture narrower or lower fails the cut to that size.
        const fs::path pixels = dir / "thumbnail.gray";
        // Decodes the thumbnail to raw gray, one byte for each pixel, so that the size of the file
        // is the number of pixels. The input format is forced, which keeps ffmpeg from guessing
        // it.
        const auto decoded = [&](const std::vector<std::string>& filter) {
            std::vector<std::string> args = {"-f", "jpeg_pipe", "-c:v", "mjpeg", "-i", file.string()};
            // ffmpeg applies options to the next file named, so a filter has to stand after the
            // input and before the output.
            args.insert(args.end(), filter.begin(), filter.end());
            args.insert(args.end(), {"-f", "rawvideo", "-pix_fmt", "gray", pixels.string()});
            return testsupport::runFfmpeg(args);
        };
        ASSERT_TRUE(decoded({}));
        // 64 by 48 gives 3072 bytes. The count alone would also accept 128 by 24, which is why the
        // cut follows.
        EXPECT_EQ(fs::file_size(pixels), static_cast<std::uintmax_t>(width) * static_cast<std::uintmax_t>(height));
        // The crop filter refuses an area larger than the picture. A 128 by 24 picture is too low
        // for a cut 48 high, so together with the pixel count only the exact size passes.
        EXPECT_TRUE(decoded({"-vf", "crop=" + std::to_string(width) + ":" + std::to_string(height) + ":0:0"}));
        MediaFileInfo picture;
        std::wstring error;
        EXPECT_FALSE(read(file, picture, error)) << "a picture is no song or video";
    }

    fs::path dir = testsupport::makeTempDir("media");
    CKvClipDecode decode;
};

// One row of the format table: the file to make, ffmpeg's arguments for its streams, and the pixel
// format name the decoder should report.
struct VideoCase
{
    const char* file;
    std::vector<std::string> encoding;
    const wchar_t* pixelFormat;

    // GoogleTest finds this friend by argument-dependent lookup and prints the file name for a
    // failing case; without it the parameter would be shown as raw bytes.
    friend void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.file; }
};

// Takes WithParamInterface rather than TestWithParam, because the fixture already derives from
// testing::Test and a second Test base would make the class ambiguous.
class VideoFormats : public MediaInfoTest, public testing::WithParamInterface<VideoCase>
{
};

TEST_P(VideoFormats, FactsAndKeyFrameThumbnail)
{
    const VideoCase& c = GetParam();
    fs::path file = dir / c.file;
    ASSERT_TRUE(makeVideo(file, 64, 48, 1.0, c.encoding));
    MediaFileInfo info;
    // Set before the read to show that filling the record leaves the caller's own field alone.
    info.callerText = L"mine";
    std::wstring error;
    ASSERT_TRUE(read(file, info, error)) << testing::PrintToString(error);

    EXPECT_EQ(info.callerText, L"mine");
    EXPECT_FALSE(info.containerName.empty());
    // Durations are in microseconds. The second of video may be off by 150000, one and a half
    // pictures at 10 a second, since containers round the end to whole pictures and sound packets.
    EXPECT_NEAR(static_cast<double>(info.duration), 1e6, 1.5e5);
    EXPECT_GT(info.bitRate, 0);
    EXPECT_TRUE(info.hasVideo);
    EXPECT_EQ(info.width, 64);
    EXPECT_EQ(info.height, 48);
    EXPECT_FLOAT_EQ(info.frameRate, 10.0f);
    EXPECT_FALSE(info.videoCodecName.empty());
    // The names are compared exactly as the decoder spells them, including the PIX_FMT_ prefix of
    // one format and UNKNOWN for 4:4:4 video.
    EXPECT_EQ(info.pixelFormatName, c.pixelFormat);
    EXPECT_TRUE(info.hasAudio);
    EXPECT_FALSE(info.audioCodecName.empty());
    EXPECT_EQ(info.sampleRate, 22050);
    EXPECT_EQ(info.channels, 1);
    expectJpegOfSize(info.thumbnail, 64, 48);
}

const VideoCase videoCases[] = {
    {"h264.mp4", {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac"}, L"YUV420P"},
    {"mpeg4.mkv", {"-c:v", "mpeg4", "-c:a", "mp2"}, L"YUV420P"},
    {"mjpeg.avi", {"-c:v", "mjpeg", "-pix_fmt", "yuvj420p", "-c:a", "pcm_s16le"}, L"PIX_FMT_YUVJ420P"},
    {"h264-444.mkv", {"-c:v", "libx264", "-pix_fmt", "yuv444p", "-c:a", "mp2"}, L"UNKNOWN"},
    {"rgb.mov", {"-c:v", "qtrle", "-pix_fmt", "rgb24", "-c:a", "pcm_s16le"}, L"RGB24"},
};

// Parameter names may hold only ASCII letters, digits and underscores, and must differ from each
// other. "h264-444.mkv" becomes "h264_444_mkv".
INSTANTIATE_TEST_SUITE_P(Cases, VideoFormats, testing::ValuesIn(videoCases), [](const auto& info) {
    std::string name = info.param.file;
    // The cast inside matters: isalnum is undefined for a negative char, which a byte above 127
    // can be.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

TEST_F(MediaInfoTest, MusicWithCoverGivesTheCoverAsItIs)
{
    // Two picture formats, since a cover that was decoded and written again as a JPEG could not
    // match the PNG byte for byte.
    for (const char* coverName : {"cover.jpg", "cover.png"}) {
        fs::path cover = dir / coverName;
        ASSERT_TRUE(testsupport::makePicture(cover, 32, 24));
        fs::path song = dir / "song.mp3";
        // Input 0 is the tone and input 1 the cover. The cover is copied, not encoded, and marked
        // as an attached picture, so the song holds the very bytes of the file. The title contains
        // a character beyond 16 bits, which an ID3v2.3 tag has to store as a surrogate pair.
        ASSERT_TRUE(testsupport::runFfmpeg({"-f",
                                            "lavfi",
                                            "-i",
                                            "sine=frequency=440:sample_rate=22050:duration=1",
                                            "-i",
                                            cover.string(),
                                            "-map",
                                            "0",
                                            "-map",
                                            "1",
                                            "-c:a",
                                            "libmp3lame",
                                            "-c:v",
                                            "copy",
                                            "-id3v2_version",
                                            "3",
                                            "-disposition:v",
                                            "attached_pic",
                                            "-metadata",
                                            "title=\xE6\xA0\x87\xE9\xA2\x98 \xF0\x9F\x98\x80",
                                            "-metadata",
                                            "artist=Someone",
                                            song.string()}));
        MediaFileInfo info;
        std::wstring error;
        ASSERT_TRUE(read(song, info, error)) << coverName;
        EXPECT_TRUE(info.hasAudio);
        EXPECT_TRUE(info.hasVideo); // the cover is a picture stream
        EXPECT_EQ(info.width, 32);
        std::string bytes(info.thumbnail.begin(), info.thumbnail.end());
        // Equal bytes prove that the thumbnail is the cover itself, untouched by the thumbnail
        // options.
        EXPECT_EQ(bytes, testsupport::readFileBytes(cover)) << coverName;
        EXPECT_EQ(info.metadata[L"title"], L"标题 \U0001F600");
        EXPECT_EQ(info.metadata[L"artist"], L"Someone");
    }
}

// What the FFmpeg libraries say while a file is read goes to the program's
// log, not to its standard error: an ADTS stream states no length, which
// they estimate from the bit rate and warn of.
TEST_F(MediaInfoTest, TheLibrariesMessagesGoToTheLog)
{
    const fs::path song = dir / "song.aac";
    ASSERT_TRUE(testsupport::makeAudio(song, 1.0, {"-c:a", "aac", "-f", "adts"}));
    // This is part of FFmpeg's own message, so the test depends on the wording of the installed
    // libraries.
    const std::string warning = "Estimating duration from bitrate";
    std::string said;
    {
        // The inner scope limits the capture to the read. The text is taken out before the scope
        // ends, and the checks run with standard error back in place.
        const testsupport::CapturedStderr stderrText;
        MediaFileInfo info;
        std::wstring error;
        read(song, info, error);
        said = stderrText.text();
    }
    // Both checks are needed: silence on standard error alone would also pass if the warning had
    // never been raised.
    EXPECT_EQ(said.find(warning), std::string::npos) << said;
    EXPECT_NE(testsupport::mainLogText().find("FFmpeg: " + warning), std::string::npos);
}

// Title, artist and album as each kind of song keeps them: ID3v2, MP4 atoms,
// FLAC and Vorbis comments (which Ogg keeps on the sound stream), ASF.
TEST_F(MediaInfoTest, SongsTellTheirTitleArtistAndAlbum)
{
    for (const char* name : {"id3.mp3", "atoms.m4a", "comments.flac", "vorbis.ogg", "windows.wma"}) {
        SCOPED_TRACE(name);
        const fs::path song = dir / name;
        // The bytes C3 A9 are the UTF-8 form of U+00E9, so a tag decoded with the wrong character
        // set shows up in the title.
        ASSERT_TRUE(testsupport::makeTaggedSong(song, {"Title \xC3\xA9", "Artist", "Album"}));
        MediaFileInfo info;
        std::wstring error;
        read(song, info, error); // false: no cover picture
        // The index operator adds an empty entry for a missing key, so a tag that was not read
        // fails as a mismatch with empty text.
        EXPECT_EQ(info.metadata[L"title"], L"Title \u00E9");
        EXPECT_EQ(info.metadata[L"artist"], L"Artist");
        EXPECT_EQ(info.metadata[L"album"], L"Album");
    }
}

TEST_F(MediaInfoTest, MusicWithoutCoverFails)
{
    fs::path song = dir / "tone.wav";
    ASSERT_TRUE(testsupport::makeAudio(song, 0.5));
    MediaFileInfo info;
    std::wstring error;
    // The call fails for want of a picture, yet what was learned before that point stays in the
    // record: hasAudio is set.
    EXPECT_FALSE(read(song, info, error));
    EXPECT_EQ(error, L"Didn't find a video stream.");
    EXPECT_TRUE(info.hasAudio);
    EXPECT_FALSE(info.hasVideo);
    EXPECT_TRUE(info.thumbnail.empty());
}

TEST_F(MediaInfoTest, FilesThatAreNoMediaFail)
{
    fs::path whole = dir / "whole.mp4";
    ASSERT_TRUE(makeVideo(whole, 64, 48, 1.0, {"-c:v", "mpeg4"}));
    std::string bytes = testsupport::readFileBytes(whole);
    testsupport::writeFileBytes(dir / "truncated.mp4", bytes.substr(0, bytes.size() / 2)); // index at the end is lost
    testsupport::writeFileBytes(dir / "empty.mp4", "");
    testsupport::writeFileBytes(dir / "text.mp4", "this is not a video\n");

    for (const char* name : {"missing.mp4", "empty.mp4", "text.mp4", "truncated.mp4"}) {
        MediaFileInfo info;
        // The preset text matches neither accepted message, so a failure that leaves the error
        // unset is caught.
        std::wstring error = L"unchanged";
        EXPECT_FALSE(read(dir / name, info, error)) << name;
        // Two messages are accepted, because a broken file may be turned down when it is opened or
        // only when its streams are examined.
        EXPECT_TRUE(error == L"Failed to open file." || error == L"Failed to get stream information.")
            << name << ": " << testing::PrintToString(error);
        EXPECT_TRUE(info.thumbnail.empty());
    }
}

TEST_F(MediaInfoTest, DamagedStreamableVideoStillGivesAThumbnail)
{
    fs::path whole = dir / "whole.mkv";
    ASSERT_TRUE(makeVideo(whole, 64, 48, 2.0, {"-c:v", "mpeg4"}));
    std::string bytes = testsupport::readFileBytes(whole);
    fs::path cut = dir / "cut.mkv";
    // Matroska can be read from its front as far as it goes, unlike the halved MP4 above. The
    // multiplication comes first because 6 / 10 in whole numbers is 0; 1000 bytes give 600.
    testsupport::writeFileBytes(cut, bytes.substr(0, bytes.size() * 6 / 10));
    MediaFileInfo info;
    std::wstring error;
    ASSERT_TRUE(read(cut, info, error));
    expectJpegOfSize(info.thumbnail, 64, 48);
}

TEST_F(MediaInfoTest, ThumbnailKeepsBlackBlackAndWhiteWhite)
{
    // Video stores black as 16 and white as 235; a JPEG as 0 and 255.
    for (auto [colour, low, high] : {std::tuple{"black", 0, 3}, std::tuple{"white", 252, 255}}) {
        fs::path clip = dir / (std::string(colour) + ".mkv");
        // A flat colour at the finest quantiser leaves the encoder hardly any error, so the level
        // that comes out shows the range conversion and not compression noise.
        ASSERT_TRUE(testsupport::runFfmpeg({"-f", "lavfi", "-i", std::string("color=c=") + colour + ":size=32x32:d=0.5",
                                            "-c:v", "mpeg4", "-q:v", "1", clip.string()}));
        MediaFileInfo info;
        std::wstring error;
        ASSERT_TRUE(read(clip, info, error));
        fs::path jpeg = dir / "thumbnail.jpg";
        fs::path gray = dir / "thumbnail.gray";
        testsupport::writeFileBytes(jpeg, std::string(info.thumbnail.begin(), info.thumbnail.end()));
        ASSERT_TRUE(testsupport::runFfmpeg({"-i", jpeg.string(), "-f", "rawvideo", "-pix_fmt", "gray", gray.string()}));
        std::string pixels = testsupport::readFileBytes(gray);
        // One byte for each pixel: 1024 bytes for 32 by 32.
        ASSERT_EQ(pixels.size(), 32u * 32u);
        for (char pixel : pixels) {
            // Through unsigned char, since a white pixel of 255 would be -1 where char is signed.
            int level = static_cast<unsigned char>(pixel);
            // Three levels of tolerance allow for rounding but not for a missing conversion: black
            // left at 16 is above 3, and white left at 235 is below 252.
            ASSERT_TRUE(level >= low && level <= high) << colour << " came out as " << level;
        }
    }
}

TEST_F(MediaInfoTest, NamesWithBlanksQuotesAndNonAsciiLetters)
{
    fs::path folder = dir / "a folder with blanks";
    fs::create_directories(folder);
    // Blanks, both kinds of quotes, accented Latin letters and Chinese characters in one name:
    // splitting at a blank, quoting or a narrowing conversion would each lead to a path that does
    // not exist.
    fs::path file = folder / "Ünïcødé 'quoted' \"clip\" 视频.mp4";
    ASSERT_TRUE(makeVideo(file, 32, 32, 1.0, {"-c:v", "mpeg4"}));
    MediaFileInfo info;
    std::wstring error;
    ASSERT_TRUE(read(file, info, error));
    EXPECT_EQ(info.width, 32);
    EXPECT_FALSE(info.thumbnail.empty());
}

TEST_F(MediaInfoTest, ThumbnailQualityFollowsTheOptions)
{
    fs::path file = dir / "clip.mkv";
    ASSERT_TRUE(makeVideo(file, 160, 120, 1.0, {"-c:v", "mpeg4"}));
    // Reads the same clip each time, so a different size can only come from the options.
    auto thumbnailSize = [&] {
        MediaFileInfo info;
        std::wstring error;
        EXPECT_TRUE(read(file, info, error));
        return info.thumbnail.size();
    };
    // The second value is the quality, with 100 giving the larger file and 1 the smaller.
    decode.SetThumbnailOptions(1, 100);
    std::size_t best = thumbnailSize();
    decode.SetThumbnailOptions(1, 1);
    std::size_t coarsest = thumbnailSize();
    EXPECT_LT(coarsest, best);
    decode.SetThumbnailOptions(0, 101); // out of range: nothing changes
    // Compared with the coarsest size on purpose: were 101 taken as 100, the thumbnail would grow
    // back towards best.
    EXPECT_EQ(thumbnailSize(), coarsest);
    decode.SetThumbnailOptions(-5, 0);
    EXPECT_EQ(thumbnailSize(), coarsest);
}

// The streams of a file tell a Matroska file of sound alone (a ringtone)
// from a video; a cover picture is no video, and what is no media fails
// with its reason.
TEST_F(MediaInfoTest, StreamsTellSoundAloneFromAVideo)
{
    // The file and whether GetContent should find sound and pictures in it.
    struct Case
    {
        const char* name;
        bool sound;
        bool video;
    };
    ASSERT_TRUE(testsupport::makeSoundOnlyMatroska(dir / "ring.mkv", {"Ring", "Someone", "Tones"}));
    ASSERT_TRUE(testsupport::makeSoundOnlyMatroska(dir / "voice.webm"));
    ASSERT_TRUE(testsupport::makeFileOfItsKind(dir / "clip.mkv"));
    ASSERT_TRUE(testsupport::makeFileOfItsKind(dir / "clip.webm"));
    ASSERT_TRUE(testsupport::makePicture(dir / "cover.png", 32, 24));
    // The cover as Matroska keeps one: an attachment.
    ASSERT_TRUE(testsupport::runFfmpeg({"-f", "lavfi", "-i", "sine=duration=1", "-attach", (dir / "cover.png").string(),
                                        "-metadata:s:t", "mimetype=image/png", "-c:a", "flac",
                                        (dir / "covered.mkv").string()}));
    // The endings do not decide: ring.mkv and clip.mkv share one and differ in pictures, and
    // covered.mkv has a cover but no pictures.
    for (const Case& c : {Case{"ring.mkv", true, false}, Case{"voice.webm", true, false}, Case{"clip.mkv", true, true},
                          Case{"clip.webm", true, true}, Case{"covered.mkv", true, false}}) {
        MediaContent content;
        std::wstring error;
        // The empty third argument is the stop function, so nothing asks this read to end early.
        ASSERT_TRUE(decode.GetContent((dir / c.name).wstring(), &content, {}, &error)) << c.name;
        EXPECT_EQ(content.sound, c.sound) << c.name;
        EXPECT_EQ(content.pictures, c.video) << c.name;
    }
    testsupport::writeFileBytes(dir / "text.mkv", "no media here");
    MediaContent content;
    std::wstring error;
    EXPECT_FALSE(decode.GetContent((dir / "text.mkv").wstring(), &content, {}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(decode.GetContent((dir / "missing.mkv").wstring(), &content, {}, &error));
    // The same error variable held the text of the read before, so this exact match also shows
    // that a new failure replaces the old text.
    EXPECT_EQ(error, L"no regular file that can be read");
}

// A read whose time is up stops and says so, whatever the file holds.
TEST_F(MediaInfoTest, AReadPastItsDeadlineStopsAndSaysSo)
{
    const fs::path file = dir / "ring.mkv";
    ASSERT_TRUE(testsupport::makeSoundOnlyMatroska(file));
    // Works on the reader itself, where a deadline can be set, and loads the libraries first
    // because the reader takes its functions from them.
    CKvLibav libav;
    ASSERT_TRUE(libav.loadLibav());
    MediaInfoReader late(libav, {});
    // The deadline is the present moment, so it is past by the time the read checks it, and no
    // waiting is needed.
    late.setDeadline(std::chrono::steady_clock::now());
    MediaContent content;
    EXPECT_FALSE(late.content(file, content));
    EXPECT_EQ(late.errorCode(), MediaTimedOut);
    MediaInfoReader stopped(libav, {});
    // A minute is left here, so it is the stop function that ends the read. Both ways of ending
    // give the same code, MediaTimedOut.
    stopped.setDeadline(std::chrono::steady_clock::now() + std::chrono::minutes(1), [] { return true; });
    EXPECT_FALSE(stopped.content(file, content));
    EXPECT_EQ(stopped.errorCode(), MediaTimedOut);
    MediaInfoReader inTime(libav, {});
    // The counterpart to the two above: the same file with time left and no stop is read, so their
    // failures come from the limit and not from the file.
    inTime.setDeadline(std::chrono::steady_clock::now() + std::chrono::minutes(1), [] { return false; });
    EXPECT_TRUE(inTime.content(file, content));
    EXPECT_TRUE(content.sound);
    EXPECT_FALSE(content.pictures);
}

TEST_F(MediaInfoTest, WithoutTheLibrariesNothingIsRead)
{
    LibavNames names;
    // One missing library of the four is enough; the other names keep their defaults.
    names.swscale = "libswscale.so.0-not-installed";
    CKvClipDecode hidden(names);
    fs::path file = dir / "clip.mkv";
    ASSERT_TRUE(makeVideo(file, 32, 32, 1.0, {"-c:v", "mpeg4"}));
    MediaFileInfo info;
    std::wstring error = L"unchanged";
    EXPECT_FALSE(hidden.GetMediaInfo(file.wstring(), &info, &error));
    // GetMediaInfo leaves the error text alone when the libraries are absent, while GetContent
    // below writes a reason. Callers cannot expect a text from both.
    EXPECT_EQ(error, L"unchanged");
    EXPECT_FALSE(info.hasVideo);
    EXPECT_TRUE(info.containerName.empty());
    MediaContent content;
    EXPECT_FALSE(hidden.GetContent(file.wstring(), &content, {}, &error));
    EXPECT_EQ(error, L"the FFmpeg libraries cannot be loaded");
}

TEST(LibavBindings, LoadAllOrNone)
{
    CKvLibav complete;
    EXPECT_TRUE(complete.loadLibav());
    EXPECT_TRUE(complete.isLibavLoaded());
    complete.freeLibav();
    EXPECT_FALSE(complete.isLibavLoaded());

    // Each round spoils one name and leaves three that load, so a binding that reported success
    // for a partial set would be caught.
    for (int missing = 0; missing < 4; ++missing) {
        LibavNames names;
        // Pointers to the members let the loop choose which name to replace.
        std::string* soname[] = {&names.avcodec, &names.avformat, &names.swscale, &names.avutil};
        *soname[missing] = "libmissing.so.0";
        CKvLibav partial(names);
        EXPECT_FALSE(partial.loadLibav()) << missing;
        EXPECT_FALSE(partial.isLibavLoaded()) << missing;
    }
}

// The wrappers can be called though nothing was loaded: they return a null pointer or -1 instead
// of jumping through an unset function pointer.
TEST(LibavBindings, UnboundEntryPointsGiveFailureValues)
{
    CKvAvcodecApi avcodec("libmissing.so.0");
    EXPECT_FALSE(avcodec.load());
    EXPECT_EQ(avcodec.ffavcodec_find_decoder(AV_CODEC_ID_MJPEG), nullptr);
    EXPECT_EQ(avcodec.ffavcodec_open2(nullptr, nullptr, nullptr), -1);
    AVCodecContext* context = nullptr;
    avcodec.ffavcodec_free_context(&context); // does nothing
    CKvAvformatApi avformat("libmissing.so.0");
    avformat.load();
    AVFormatContext* format = nullptr;
    EXPECT_EQ(avformat.ffavformat_open_input(&format, "/none", nullptr), -1);
}

TEST(ClipDecodeLibrary, ExportsOneObject)
{
    // RTLD_NOW makes a symbol that cannot be resolved fail here and not at a later call.
    // RTLD_LOCAL keeps the library's symbols apart from the same classes linked into this test.
    void* handle = dlopen(testsupport::suiteProgram("libClipDecode.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    using Factory = IKvDecodeInterface* (*)();
    // The lookup is by plain name, so the factory has to be exported without C++ name mangling.
    auto factory = reinterpret_cast<Factory>(dlsym(handle, "FP_GetDecInstance"));
    ASSERT_NE(factory, nullptr);
    IKvDecodeInterface* first = factory();
    ASSERT_NE(first, nullptr);
    // A second call gives the same object. The library keeps ownership, so the test does not
    // delete it.
    EXPECT_EQ(factory(), first);
    EXPECT_FALSE(first->IsTranscoding());
    // The object's code goes away with the library, so first must not be used after this.
    dlclose(handle);
}

} // namespace
