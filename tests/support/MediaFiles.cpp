/*
 * Makes sample media for tests, partly by running the system's ffmpeg or heif-enc and partly by
 * putting bytes together by hand. The ffmpeg makers build an argument list, with the output name
 * last, and pass it to runFfmpeg(), so they return false where the program is not installed. The
 * functions that return song, photo or video bytes encode a tiny file once per process and pad it
 * to the wanted size with filler that depends on the seed. Makers that take tags or cover many
 * kinds choose codec and container by the file's extension. The archive, MIDI and PNG builders at
 * the end share small helpers for byte order and checksums.
 */
#include "support/MediaFiles.h"

#include "support/ChildProcess.h"
#include "support/TestEnv.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include <string>
#include <zlib.h>

namespace fs = std::filesystem;

namespace testsupport {

fs::path systemFfmpeg()
{
    std::error_code ec;
    fs::path program = "/usr/bin/ffmpeg";
    // The overload with an error code does not throw; a failed check counts as "not installed" and
    // gives an empty path.
    return fs::exists(program, ec) ? program : fs::path();
}

bool runFfmpeg(const std::vector<std::string>& args)
{
    fs::path program = systemFfmpeg();
    if (program.empty())
        return false;
    // -nostdin keeps ffmpeg from reading the test's input, and -y overwrites an existing output
    // instead of asking.
    std::vector<std::string> all = {"-hide_banner", "-loglevel", "error", "-nostdin", "-y"};
    all.insert(all.end(), args.begin(), args.end());
    return runProgram(program, all) == 0;
}

bool makeVideo(const fs::path& file, int width, int height, double seconds, const std::vector<std::string>& extra)
{
    std::string size = std::to_string(width) + "x" + std::to_string(height);
    // At 10 pictures a second, -g 10 allows at most one second between key frames. The extra
    // options follow both inputs, so ffmpeg applies them to the output file.
    std::vector<std::string> args = {
        "-f", "lavfi", "-i",       "testsrc=size=" + size + ":rate=10:duration=" + std::to_string(seconds),
        "-f", "lavfi", "-i",       "sine=frequency=440:sample_rate=22050:duration=" + std::to_string(seconds),
        "-g", "10",    "-shortest"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(file.string());
    return runFfmpeg(args);
}

bool makeAudio(const fs::path& file, double seconds, const std::vector<std::string>& extra)
{
    std::vector<std::string> args = {"-f", "lavfi", "-i",
                                     "sine=frequency=440:sample_rate=22050:duration=" + std::to_string(seconds)};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(file.string());
    return runFfmpeg(args);
}

bool makeJoinedRecording(const fs::path& file, double seconds)
{
    const double half = seconds / 2;
    std::string joined;
    // Makes two MPEG streams of half the length and appends one to the other, so the time stamps
    // jump in the middle. With seconds = 4, the first part runs from about 0 to 2 s and the second
    // starts at about 3600 s.
    for (const char* offset : {"0", "3600"}) {
        // "a.mpg" becomes "a.mpg.part-3600", an extension that tells ffmpeg nothing, hence the
        // explicit "-f mpeg" below.
        const fs::path part = file.parent_path() / (file.filename().string() + ".part-" + offset);
        if (!makeVideo(part, 160, 128, half,
                       {"-c:v", "mpeg2video", "-c:a", "mp2", "-output_ts_offset", offset, "-f", "mpeg"}))
            return false;
        joined += readFileBytes(part);
        fs::remove(part);
    }
    writeFileBytes(file, joined);
    return true;
}

bool makeLiveRecording(const fs::path& file, double seconds)
{
    // Anything but exactly ".webm" becomes Matroska. VP8 and Opus are allowed in both, and -live
    // makes the muxer write as for a live stream, whose header gives no total duration.
    const std::string format = file.extension() == ".webm" ? "webm" : "matroska";
    return makeVideo(file, 160, 128, seconds,
                     {"-c:v", "libvpx", "-b:v", "200k", "-c:a", "libopus", "-live", "1", "-f", format});
}

void overwriteWithNoise(const fs::path& file, double at, std::size_t bytes)
{
    std::string content = readFileBytes(file);
    // at is a share of the file's size: in a file of 1000 bytes, at = 0.5 with bytes = 100
    // replaces bytes 500 to 599. The range is cut off at the end of the file, so its size does not
    // change.
    const auto from = std::min(content.size(), static_cast<std::size_t>(static_cast<double>(content.size()) * at));
    // The fixed start value makes the noise the same on every run.
    uint32_t state = 12345;
    for (std::size_t i = from; i < std::min(content.size(), from + bytes); ++i) {
        state = state * 1103515245u + 12345u;
        // Takes bits 16 to 23, because the lowest bits of such a generator repeat after very few
        // steps.
        content[i] = static_cast<char>(state >> 16);
    }
    writeFileBytes(file, content);
}

void overwriteWithNoise(const fs::path& file, double at, double fraction)
{
    // Here the last argument is a share of the file, not a byte count: 0.25 of a 200-byte file is
    // 50 bytes. The argument's type, double or std::size_t, selects the overload.
    overwriteWithNoise(file, at, static_cast<std::size_t>(static_cast<double>(fs::file_size(file)) * fraction));
}

bool makeSilence(const fs::path& file, double seconds, const std::vector<std::string>& extra)
{
    // anullsrc has no end of its own, so -t has to limit the length.
    std::vector<std::string> args = {"-f", "lavfi", "-i", "anullsrc=r=8000:cl=mono", "-t", std::to_string(seconds)};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(file.string());
    return runFfmpeg(args);
}

namespace {

// The bytes of a small file that ffmpeg makes once per process (args without
// the output); empty when it fails.
std::string madeOnce(const std::vector<std::string>& args, const std::string& name)
{
    // Each call runs ffmpeg; the "once" comes from the callers, which keep the result in a
    // function-local static. A failure is kept as well, as an empty string, for the rest of the
    // process.
    const fs::path file = makeTempDir("made-once") / name;
    std::vector<std::string> all = args;
    all.push_back(file.string());
    return runFfmpeg(all) ? readFileBytes(file) : std::string();
}

std::string withFiller(std::string head, std::size_t size, unsigned seed)
{
    // Equal seeds give equal bytes, and the multiplication spreads neighbouring seeds far apart.
    // Seed 0 starts at state 1, whose next value 0x41C67EA6 gives the first filler byte 0xC6.
    uint32_t state = seed * 2654435761u + 1;
    // The head is kept whole: when it is already as long as size or longer, it comes back
    // unchanged and the result can exceed size.
    while (head.size() < size) {
        state = state * 1103515245u + 12345u;
        head += static_cast<char>(state >> 16);
    }
    return head;
}

} // namespace

std::string songBytes(std::size_t size, unsigned seed)
{
    // Written without a Xing header or an ID3v2 tag, so the audio frames start at the first byte.
    // Without ffmpeg this is empty and the result is filler alone.
    static const std::string frames = madeOnce({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=8000:duration=0.5",
                                                "-ac", "1", "-b:a", "8k", "-c:a", "libmp3lame", "-write_xing", "0",
                                                "-id3v2_version", "0", "-f", "mp3"},
                                               "tone.mp3");
    return withFiller(frames, size, seed);
}

std::string photoBytes(std::size_t size, unsigned seed)
{
    static const std::string picture = madeOnce(
        {"-f", "lavfi", "-i", "color=c=red:size=2x2", "-frames:v", "1", "-c:v", "png", "-f", "image2"}, "small.png");
    // The filler lies behind the PNG's closing chunk, so the picture itself stays complete.
    return withFiller(picture, size, seed);
}

std::string videoBytes(const std::string& ext, std::size_t size, unsigned seed)
{
    // One blue picture a second, in the container (and so the brand) the
    // extension names: an MP4 of a generic brand, an M4V of the iTunes one,
    // a QuickTime movie.
    static const std::string mp4 = madeOnce({"-f", "lavfi", "-i", "color=c=blue:size=16x16:rate=1:duration=1", "-c:v",
                                             "mpeg4", "-movflags", "+faststart", "-f", "mp4"},
                                            "small.mp4");
    static const std::string m4v = madeOnce({"-f", "lavfi", "-i", "color=c=blue:size=16x16:rate=1:duration=1", "-c:v",
                                             "mpeg4", "-movflags", "+faststart", "-f", "ipod"},
                                            "small.m4v");
    static const std::string mov = madeOnce(
        {"-f", "lavfi", "-i", "color=c=blue:size=16x16:rate=1:duration=1", "-c:v", "mpeg4", "-f", "mov"}, "small.mov");
    // The comparison is exact and expects lower case, as mediaBytes() passes it; any other
    // extension gets the MP4. All three files are encoded on the first call, whichever one is
    // asked for.
    const std::string& video = ext == "mov" ? mov : ext == "m4v" ? m4v : mp4;
    return withFiller(video, size, seed);
}

std::string mediaBytes(const std::string& name, std::size_t size, unsigned seed)
{
    static const std::set<std::string> videos = {"mp4", "m4v", "mov"};
    static const std::set<std::string> songs = {"mp3", "m4a",  "m4r",  "m4b", "aac", "wav",
                                                "aif", "aiff", "flac", "ogg", "oga", "opus"};
    static const std::set<std::string> pictures = {"jpg", "jpeg", "png", "gif", "bmp", "tif", "tiff", "webp", "heic"};
    std::string ext = fs::path(name).extension().string();
    // substr(1) would throw on an empty string, so a name without an extension is left as it is.
    ext = ext.empty() ? ext : ext.substr(1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    // "Clip.MOV" has become "mov" by now and ends at videoBytes(). Only the group counts for songs
    // and pictures: a name in .flac gets MP3 frames too, and one in .jpg a PNG.
    if (songs.count(ext))
        return songBytes(size, seed);
    if (pictures.count(ext))
        return photoBytes(size, seed);
    if (videos.count(ext))
        return videoBytes(ext, size, seed);
    // An unknown extension gets filler alone, of exactly size bytes.
    return withFiller({}, size, seed);
}

bool makeUnstatedFramesSong(const fs::path& file, double seconds)
{
    // Blocks of 65536 samples at 44,100 Hz last about 1.49 s each, far longer than usual audio
    // frames.
    return runFfmpeg({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=" + std::to_string(seconds),
                      "-c:a", "wavpack", "-frame_size", "65536", "-f", "matroska", file.string()});
}

bool makeSlowPictureWebm(const fs::path& file)
{
    // The select filter keeps pictures 0, 4, 8 and so on: 4.8 s at 30 a second are 144 pictures,
    // of which 36 remain, or 7.5 a second. The passthrough mode asks ffmpeg not to fill the gaps
    // with repeats.
    return runFfmpeg({"-f",         "lavfi",
                      "-i",         "testsrc=size=160x120:rate=30:duration=4.8",
                      "-f",         "lavfi",
                      "-i",         "sine=frequency=440:duration=4.8",
                      "-vf",        "select='not(mod(n\\,4))'",
                      "-fps_mode",  "passthrough",
                      "-r",         "30",
                      "-c:v",       "libvpx",
                      "-b:v",       "200k",
                      "-c:a",       "libopus",
                      "-f",         "webm",
                      file.string()});
}

bool makeSilentWma(const fs::path& file)
{
    // Zero audio frames are asked for, so the file has its header, sound stream and title but no
    // sound data.
    return runFfmpeg({"-f", "lavfi", "-i", "anullsrc=r=44100:cl=stereo", "-frames:a", "0", "-c:a", "wmav2", "-metadata",
                      "title=Silent", "-f", "asf", file.string()});
}

std::string appleDoubleFile()
{
    std::string bytes(4096, '\0');
    // The literals contain NUL bytes, so each needs its explicit length, or the string would end
    // at the first one. The parts add up to 8 + 16 + 2 + 12 + 12 = 50 bytes, just where the Finder
    // facts begin.
    const std::string header = std::string("\x00\x05\x16\x07\x00\x02\x00\x00", 8) + "Mac OS X        "
                               + std::string("\x00\x02", 2)
                               // Finder facts at 50 (3,698 bytes), an empty resource fork at 4,096.
                               + std::string("\x00\x00\x00\x09\x00\x00\x00\x32\x00\x00\x0e\x72", 12)
                               + std::string("\x00\x00\x00\x02\x00\x00\x10\x00\x00\x00\x00\x00", 12);
    // Replaces as many bytes as it inserts, so the size stays 4096 and the empty resource fork
    // starts exactly at the end of the file.
    bytes.replace(0, header.size(), header);
    bytes.replace(50, 8, "TEXTttxt");
    return bytes;
}

std::string dsStoreFile()
{
    // The root block is 2,048 bytes at offset 4,096, counted from behind the first four bytes, so
    // it ends at 4 + 4,096 + 2,048 = 6,148, the file's size.
    std::string bytes(6148, '\0');
    // The store's header: its version, "Bud1", then its root block's offset, size and offset again.
    const std::string header = std::string("\x00\x00\x00\x01", 4) + "Bud1"
                               + std::string("\x00\x00\x10\x00\x00\x00\x08\x00\x00\x00\x10\x00", 12);
    bytes.replace(0, header.size(), header);
    return bytes;
}

bool makePicture(const fs::path& file, int width, int height, const std::vector<std::string>& extra)
{
    std::string size = std::to_string(width) + "x" + std::to_string(height);
    // One picture is taken from a one-second test pattern. Its format follows from the file's
    // extension unless extra names one.
    std::vector<std::string> args = {"-f",        "lavfi", "-i", "testsrc=size=" + size + ":rate=1:duration=1",
                                     "-frames:v", "1"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(file.string());
    return runFfmpeg(args);
}

fs::path systemHeifEncoder()
{
    std::error_code ec;
    fs::path program = "/usr/bin/heif-enc";
    return fs::exists(program, ec) ? program : fs::path();
}

bool makeHeic(const fs::path& file, int width, int height)
{
    const fs::path program = systemHeifEncoder();
    const fs::path png = file.parent_path() / (file.filename().string() + ".source.png");
    // The encoder is checked first, so no intermediate PNG is made when it is missing.
    if (program.empty() || !makePicture(png, width, height))
        return false;
    // The result is kept in a variable so that the PNG is removed after a failed encoding as well.
    const bool made = runProgram(program, {"--quality", "50", png.string(), "-o", file.string()}) == 0;
    fs::remove(png);
    return made;
}

namespace {

std::string bigEndian(uint32_t v)
{
    // The braces build a string of these four characters, zero bytes included: 6 becomes 00 00 00
    // 06.
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

std::string littleEndian(uint32_t v, int bytes)
{
    std::string out;
    // Lowest byte first: 0x04034b50 in 4 bytes is 50 4B 03 04, "PK" and two more. Bits above the
    // given width are dropped, so 2 bytes hold at most 65,535.
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>(v >> (8 * i));
    return out;
}

std::string pngChunk(const std::string& type, const std::string& data)
{
    // The checksum covers the type and the data, while the length in front counts the data only;
    // an empty chunk has length 0 but still a checksum.
    const std::string typed = type + data;
    const auto crc = static_cast<uint32_t>(
        ::crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size())));
    return bigEndian(static_cast<uint32_t>(data.size())) + typed + bigEndian(crc);
}

} // namespace

// The wait of 192 ticks is stored as a variable-length number in groups of 7 bits: 192 = 1 x 128 +
// 64, so 0x81 (the top bit says that more follows) and 0x40.
std::string midiFile()
{
    // Format 0, one track, 96 ticks a quarter note: note 60 on, 192 ticks, off.
    const std::string events = std::string("\x00\x90\x3c\x40", 4) + std::string("\x81\x40\x80\x3c\x40", 5)
                               + std::string("\x00\xff\x2f\x00", 4);
    // The track length is taken from the events, 4 + 5 + 4 = 13 bytes here, so it stays right when
    // they change.
    return std::string("MThd", 4) + bigEndian(6) + std::string("\x00\x00\x00\x01\x00\x60", 6) + "MTrk"
           + bigEndian(static_cast<uint32_t>(events.size())) + events;
}

std::string zipArchive(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string local;
    std::string central;
    for (const auto& [name, bytes] : entries) {
        const auto crc = static_cast<uint32_t>(
            ::crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
        const auto size = static_cast<uint32_t>(bytes.size());
        const auto nameSize = static_cast<uint32_t>(name.size());
        // The 26 bytes that the local and the central record of an entry have in common. Entries
        // are stored uncompressed, which is why the size appears twice.
        const std::string common = littleEndian(10, 2) + littleEndian(0, 2) + littleEndian(0, 2) + littleEndian(0, 4)
                                   + littleEndian(crc, 4) + littleEndian(size, 4) + littleEndian(size, 4)
                                   + littleEndian(nameSize, 2) + littleEndian(0, 2);
        // Must come before local grows, since local.size() is the offset at which this entry's own
        // record will start. After a first entry with an 8-byte name and 20 bytes of content, the
        // second starts at 30 + 8 + 20 = 58.
        central += littleEndian(0x02014b50, 4) + littleEndian(20, 2) + common + littleEndian(0, 2) + littleEndian(0, 2)
                   + littleEndian(0, 2) + littleEndian(0, 4) + littleEndian(static_cast<uint32_t>(local.size()), 4)
                   + name;
        local += littleEndian(0x04034b50, 4) + common + name + bytes;
    }
    const auto count = static_cast<uint32_t>(entries.size());
    // The central directory starts right behind the local records, so local.size() is also its
    // offset. With no entries only this closing record of 22 bytes is left, which is a valid empty
    // archive.
    return local + central + littleEndian(0x06054b50, 4) + littleEndian(0, 4) + littleEndian(count, 2)
           + littleEndian(count, 2) + littleEndian(static_cast<uint32_t>(central.size()), 4)
           + littleEndian(static_cast<uint32_t>(local.size()), 4) + littleEndian(0, 2);
}

namespace {

// The extension of a file without its dot.
std::string extensionOf(const fs::path& file)
{
    // The case is kept: "A.MP3" gives "MP3", which the lower-case tables here do not contain, so
    // some callers convert it first.
    const std::string ext = file.extension().string();
    return ext.empty() ? ext : ext.substr(1);
}

// The ffmpeg arguments of a song by its extension.
const std::map<std::string, std::vector<std::string>>& songEncoders()
{
    // One static map, so that an iterator from find() can be compared with end() from another
    // call. An empty list leaves the codec and container to ffmpeg's choice by extension; "-f"
    // names the container outright.
    static const std::map<std::string, std::vector<std::string>> songs = {{"mp3", {"-c:a", "libmp3lame"}},
                                                                          {"m4a", {"-c:a", "aac", "-f", "ipod"}},
                                                                          {"m4b", {"-c:a", "aac", "-f", "ipod"}},
                                                                          {"m4p", {"-c:a", "aac", "-f", "ipod"}},
                                                                          {"m4r", {"-c:a", "aac", "-f", "ipod"}},
                                                                          {"aac", {"-c:a", "aac", "-f", "adts"}},
                                                                          {"wav", {}},
                                                                          {"aif", {"-f", "aiff"}},
                                                                          {"aiff", {}},
                                                                          {"flac", {}},
                                                                          {"ogg", {"-c:a", "libvorbis"}},
                                                                          {"oga", {"-c:a", "libvorbis", "-f", "ogg"}},
                                                                          {"opus", {"-c:a", "libopus", "-f", "ogg"}},
                                                                          {"wma", {"-c:a", "wmav2", "-f", "asf"}}};
    return songs;
}

// The ffmpeg arguments that write the tags.
std::vector<std::string> tagArguments(const SongTags& tags)
{
    std::vector<std::string> args;
    for (const auto& [name, value] :
         {std::pair{"title", &tags.title}, {"artist", &tags.artist}, {"album", &tags.album}}) {
        // An empty tag is left out altogether rather than written as an empty value.
        if (value->empty())
            continue;
        std::string key = name;
        if (tags.capitals)
            std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::toupper(c); });
        // With capitals set, a title "A" becomes "-metadata" "TITLE=A"; only the key changes, not
        // the value.
        args.insert(args.end(), {"-metadata", key + "=" + *value});
    }
    return args;
}

} // namespace

bool makeTaggedSong(const fs::path& file, const SongTags& tags, const std::vector<std::string>& extra)
{
    const auto song = songEncoders().find(extensionOf(file));
    if (song == songEncoders().end())
        return false;
    // The caller's options come after the encoder's own, so for an option given twice ffmpeg takes
    // the caller's.
    std::vector<std::string> args = song->second;
    args.insert(args.end(), extra.begin(), extra.end());
    for (const std::string& arg : tagArguments(tags))
        args.push_back(arg);
    return makeAudio(file, 1.0, args);
}

bool makeId3v1Song(const fs::path& file, const SongTags& tags)
{
    // Drops the input's metadata and the ID3v2 tag, so the block added below is the only tag in
    // the file.
    if (!makeAudio(file, 1.0, {"-c:a", "libmp3lame", "-map_metadata", "-1", "-id3v2_version", "0"}))
        return false;
    // "TAG", title, artist and album of 30 bytes each (NUL-padded), year,
    // comment, genre (255: none).
    const auto field = [](const std::string& text, std::size_t size) {
        // Counts bytes, not characters: a title of 35 bytes loses its last 5, and a shorter one is
        // filled up with NULs.
        std::string bytes = text.substr(0, size);
        bytes.resize(size, '\0');
        return bytes;
    };
    // 3 + 3 x 30 + 4 + 30 + 1 = 128 bytes. Readers look for this tag in the last 128 bytes of the
    // file, so it has to be appended at the very end and keep that size.
    const std::string block = "TAG" + field(tags.title, 30) + field(tags.artist, 30) + field(tags.album, 30)
                              + field("", 4) + field("", 30) + "\xFF";
    writeFileBytes(file, readFileBytes(file) + block);
    return true;
}

bool makeSoundOnlyMatroska(const fs::path& file, const SongTags& tags)
{
    std::string ext = extensionOf(file);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext != "mkv" && ext != "webm")
        return false;
    // The extension was lowered before, so "A.MKV" works here although makeTaggedSong() would
    // refuse a name in capitals.
    std::vector<std::string> args{"-c:a", ext == "mkv" ? "libvorbis" : "libopus"};
    for (const std::string& arg : tagArguments(tags))
        args.push_back(arg);
    return makeAudio(file, 1.0, args);
}

bool makeSoundOnlyVideoFile(const fs::path& file, const SongTags& tags)
{
    std::string ext = extensionOf(file);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == "mkv" || ext == "webm")
        return makeSoundOnlyMatroska(file, tags);
    // makeAudio() has a tone as its only input, so these video containers get no picture stream.
    // AC-3 does not support the tone's 22,050 Hz, hence the resampling to 48,000 Hz for the two
    // RealMedia kinds.
    static const std::map<std::string, std::vector<std::string>> containers = {
        {"mp4", {"-c:a", "aac"}},
        {"m4v", {"-c:a", "aac", "-f", "mp4"}},
        {"mov", {"-c:a", "aac", "-f", "mov"}},
        {"3gp", {"-c:a", "aac", "-f", "3gp"}},
        {"avi", {"-c:a", "libmp3lame", "-f", "avi"}},
        {"flv", {"-c:a", "libmp3lame", "-f", "flv"}},
        {"wmv", {"-c:a", "wmav2", "-f", "asf"}},
        {"mpg", {"-c:a", "mp2", "-f", "mpeg"}},
        {"mpeg", {"-c:a", "mp2", "-f", "mpeg"}},
        {"rm", {"-c:a", "ac3", "-ar", "48000", "-f", "rm"}},
        {"rmvb", {"-c:a", "ac3", "-ar", "48000", "-f", "rm"}}};
    const auto container = containers.find(ext);
    if (container == containers.end())
        return false;
    std::vector<std::string> args = container->second;
    for (const std::string& arg : tagArguments(tags))
        args.push_back(arg);
    return makeAudio(file, 1.0, args);
}

bool makeSubtitlesOnlyMatroska(const fs::path& file)
{
    // concat() changes the path it is called on, so it works on a copy: "a.mkv" gives "a.mkv.srt"
    // next to the output.
    const fs::path subtitles = fs::path(file).concat(".srt");
    writeFileBytes(subtitles, "1\n00:00:00,000 --> 00:00:01,000\nNo sound, no pictures\n");
    const bool made = runFfmpeg({"-i", subtitles.string(), "-c:s", "srt", "-f", "matroska", file.string()});
    fs::remove(subtitles);
    return made;
}

bool makeFileOfItsKind(const fs::path& file)
{
    const std::string ext = extensionOf(file);
    // 160 x 128: RealVideo wants sides that are multiples of 16.
    static const std::map<std::string, std::vector<std::string>> videos = {
        {"mp4", {}},
        {"m4v", {"-f", "mp4"}},
        {"mov", {}},
        {"avi", {}},
        {"mkv", {}},
        {"wmv", {"-f", "asf"}},
        {"flv", {"-ar", "22050"}},
        {"rm", {"-f", "rm"}},
        {"rmvb", {"-f", "rm"}},
        {"webm", {"-c:v", "libvpx", "-c:a", "libopus"}},
        {"mpg", {"-c:v", "mpeg2video", "-c:a", "mp2", "-f", "mpeg"}},
        {"mpeg", {"-c:v", "mpeg2video", "-c:a", "mp2", "-f", "mpeg"}},
        {"3gp", {"-c:v", "mpeg4", "-c:a", "aac"}}};
    // The tables are tried in turn: songs, videos, pictures, HEIC, then the kinds built by hand.
    // An extension found in none of them returns false with nothing written.
    if (auto song = songEncoders().find(ext); song != songEncoders().end())
        return makeAudio(file, 1.0, song->second);
    if (auto video = videos.find(ext); video != videos.end())
        return makeVideo(file, 160, 128, 1.0, video->second);
    for (const char* picture : {"jpg", "jpeg", "png", "gif", "bmp", "tif", "tiff", "webp"})
        if (ext == picture)
            return makePicture(file, 64, 48);
    if (ext == "heic")
        return makeHeic(file, 64, 48);
    std::string bytes;
    // An EPUB needs its mimetype entry first and uncompressed; zipArchive() keeps the given order
    // and stores entries as they are.
    if (ext == "mid")
        bytes = midiFile();
    else if (ext == "pdf")
        bytes = "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                "2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n";
    else if (ext == "epub" || ext == "ibooks")
        bytes = zipArchive(
            {{"mimetype", "application/epub+zip"}, {"META-INF/container.xml", "<?xml version=\"1.0\"?><container/>"}});
    else if (ext == "ipa")
        bytes = zipArchive({{"Payload/Test.app/Info.plist", "<plist version=\"1.0\"/>"}});
    else
        return false;
    writeFileBytes(file, bytes);
    return true;
}

std::string blackPng(uint32_t side)
{
    // Each row: its filter byte and the pixels, all zero.
    const std::string row(side + 1, '\0');
    z_stream stream{};
    deflateInit(&stream, 9);
    std::string compressed;
    char out[65536];
    // Runs side + 1 times: one round for each row, then one without input that finishes the
    // stream. For side = 2, two rounds feed 3 bytes each and the third feeds none. One row is
    // reused throughout, so a huge picture needs little memory.
    for (uint32_t y = 0; y <= side; ++y) {
        const bool last = y == side;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
        stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
        // A full output buffer means that zlib may have more to give, so it is called again until
        // some room is left. Otherwise compressed bytes could still be waiting when the stream is
        // closed.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out);
            stream.avail_out = sizeof out;
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(out, sizeof out - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    // The header chunk's 4 + 4 + 5 = 13 bytes describe one byte per pixel, which has to match the
    // row length of side + 1 above.
    return std::string("\x89PNG\r\n\x1a\n", 8)
           + pngChunk("IHDR", bigEndian(side) + bigEndian(side) + std::string("\x08\x00\x00\x00\x00", 5))
           + pngChunk("IDAT", compressed) + pngChunk("IEND", {});
}

} // namespace testsupport
