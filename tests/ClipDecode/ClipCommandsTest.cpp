/*
 * Checks the helpers that turn a media path into the work done on it: its music kind, its output
 * path, and the argument lists for ffmpeg and ffplay. The lists are compared element by element
 * and in order, since an ffmpeg option applies to the file named after it. input and joined build
 * the expected ffmpeg lists, so the shared source options are written once.
 */
#include "ClipCommands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Case does not matter, and the last extension of the file name decides: clip.mp3.mkv is not
// music, and neither is a file named mp3 without a dot.
TEST(ClipCommands, MusicKindByExtension)
{
    const std::pair<const wchar_t*, MusicKind> cases[] = {
        {L"/m/song.MP3", MusicKind::Music},        {L"/m/a.flac", MusicKind::Music},
        {L"/m/voice.m4b", MusicKind::Music},       {L"/m/track.wma", MusicKind::Wma},
        {L"/m/TRACK.WMA", MusicKind::Wma},         {L"/m/clip.mp4", MusicKind::NotMusic},
        {L"/m/clip.mov", MusicKind::NotMusic},     {L"/m/mp3", MusicKind::NotMusic},
        {L"/m.mp3/clip", MusicKind::NotMusic}, // a folder's extension does not count
        {L"/m/clip.mp3.mkv", MusicKind::NotMusic},
    };
    for (const auto& [path, kind] : cases)
        EXPECT_EQ(musicKind(path), kind) << testing::PrintToString(std::wstring(path));
}

// Just the last extension is replaced, so a.b.mov gives a.b.mp4. A dot that begins the name starts
// no extension: .hidden becomes .hidden.mp4.
TEST(ClipCommands, OutputPathTakesTheFileNameIntoTheVideoFolder)
{
    const std::wstring folder = L"/tmp/Tessarin/Video";
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"/v/a.b.mov", L"/tmp/Tessarin/Video/a.b.mp4"},
        {L"a.mov", L"/tmp/Tessarin/Video/a.mp4"},
        {L"/my.dir/file", L"/tmp/Tessarin/Video/file.mp4"},
        {L"/dir/file", L"/tmp/Tessarin/Video/file.mp4"},
        {L"/dir/.hidden", L"/tmp/Tessarin/Video/.hidden.mp4"},
        {L"/dir/Ünïcode name's \"clip\".avi", L"/tmp/Tessarin/Video/Ünïcode name's \"clip\".mp4"},
    };
    for (const auto& [source, output] : cases)
        EXPECT_EQ(makeOutputPath(source, folder), output) << testing::PrintToString(std::wstring(source));
}

TEST(ClipCommands, LongOutputNamesAreShortened)
{
    const std::wstring longName(60, L'n');
    // The folder has 101 characters with its slash, so the full path comes to 101 + 1 + 60 + 4 =
    // 166, over the limit of 150.
    const std::wstring deepFolder = L"/" + std::wstring(100, L'f');
    // Over 150 characters with a name over 50: the first 7 characters and "~".
    EXPECT_EQ(makeOutputPath(L"/src/" + longName + L".avi", deepFolder), deepFolder + L"/nnnnnnn~.mp4");
    // A long name in a short folder stays.
    EXPECT_EQ(makeOutputPath(L"/src/" + longName + L".avi", L"/v"), L"/v/" + longName + L".mp4");
    // A long folder with a short name stays.
    const std::wstring longFolder = L"/" + std::wstring(160, L'f');
    // The path has 161 + 1 + 5 + 4 = 171 characters but the name has 5, so passing one limit is
    // not enough to shorten it.
    EXPECT_EQ(makeOutputPath(L"/src/short.avi", longFolder), longFolder + L"/short.mp4");
    // A song's conversion is an MP3, shortened alike.
    EXPECT_EQ(makeOutputPath(L"/src/old.song.wma", L"/v", true), L"/v/old.song.mp3");
    EXPECT_EQ(makeOutputPath(L"/src/" + longName + L".wma", deepFolder, true), deepFolder + L"/nnnnnnn~.mp3");
}

// Every conversion reads its source as media of a local file only, and
// fails on any decode error with its own exit code, a concealed picture included.
std::vector<std::string> input(const std::string& source)
{
    // These stand before -i because ffmpeg applies them to the input that follows.
    return {"-y",      "-fflags",           "+discardcorrupt",          "-max_error_rate",     "0",    "-err_detect:v",
            "explode", "-format_whitelist", std::string(MediaDemuxers), "-protocol_whitelist", "file", "-i",
            source};
}

std::vector<std::string> joined(std::vector<std::string> head, const std::vector<std::string>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST(ClipCommands, FfmpegArgumentsPerProfile)
{
    // The blank in the path needs no quotes, since each path is one element of the list.
    EXPECT_EQ(ffmpegArguments("/in/a b.mov", "/out/a b.mp4", 1),
              joined(input("/in/a b.mov"),
                     {"-threads", "4",  "-vcodec",       "mpeg4", "-r",          "30000/1001", "-b:v", "2500k",
                      "-q",       "2",  "-ab",           "128k",  "-ar",         "44100",      "-ac",  "2",
                      "-strict",  "-2", "-map_metadata", "0",     "/out/a b.mp4"}));
    EXPECT_EQ(ffmpegArguments("/in/a.mov", "/out/a.mp4", 2),
              joined(input("/in/a.mov"), {"-threads", "4", "-b:v", "256k", "-r", "29.970", "-c:v", "libxvid", "-ar",
                                          "44100", "-b:a", "128k", "-c:a", "aac", "-map_metadata", "0", "/out/a.mp4"}));
    EXPECT_EQ(ffmpegAudioArguments("/in/a.wma", "/out/a.mp3"),
              joined(input("/in/a.wma"), {"-vn", "-c:a", "libmp3lame", "-b:a", "192k", "-ar", "44100", "-ac", "2",
                                          "-id3v2_version", "3", "-map_metadata", "0", "/out/a.mp3"}));
    // 0 and 3, on either side of the two profiles, give an empty list rather than a default.
    EXPECT_TRUE(ffmpegArguments("/in/a.mov", "/out/a.mp4", 0).empty());
    EXPECT_TRUE(ffmpegArguments("/in/a.mov", "/out/a.mp4", 3).empty());
}

// Media only: no demuxer that reads a list of other files or addresses.
TEST(ClipCommands, NoPlaylistIsMedia)
{
    std::vector<std::string> demuxers;
    for (std::size_t start = 0; start <= MediaDemuxers.size();) {
        // Without a further comma find gives npos, cut down to the size, so the last name is taken
        // whole and start then passes the end. For asf,mov: start 0, comma 3; start 4, end 7;
        // start 8 ends the loop.
        const std::size_t comma = std::min(MediaDemuxers.find(',', start), MediaDemuxers.size());
        demuxers.emplace_back(MediaDemuxers.substr(start, comma - start));
        start = comma + 1;
    }
    for (const char* playlist : {"hls", "dash", "concat", "ffconcat", "imf", "image2", "webm_dash_manifest", "tee"})
        EXPECT_THAT(demuxers, testing::Not(testing::Contains(playlist)));
    // Guards the check above, which an empty or wrongly split list would pass as well.
    EXPECT_THAT(demuxers, testing::IsSupersetOf({"asf", "mov", "matroska", "mpeg", "mp3", "flac"}));
}

// A leading - would be read as an option, so a relative name must come out as an absolute path,
// which begins with /.
TEST(ClipCommands, PathsNeverLookLikeOptions)
{
    std::vector<std::string> convert = ffmpegArguments("-x.mov", "-x.mp4", 1);
    const auto source = std::find(convert.begin(), convert.end(), "-i");
    ASSERT_NE(source, convert.end());
    EXPECT_EQ((source + 1)->front(), '/');
    EXPECT_EQ(convert.back().front(), '/');
    EXPECT_THAT(ffplayArguments("/v/my clip.mov"),
                testing::ElementsAre("-x", "853", "-y", "480", "-window_title", "my clip.mov", "/v/my clip.mov"));
    EXPECT_EQ(ffplayArguments("-fs.mov").back().front(), '/');
}

} // namespace
