#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Debian's ffmpeg program (/usr/bin), whatever PATH says; empty when missing.
std::filesystem::path systemFfmpeg();

// Runs ffmpeg quietly with these arguments (after "-y"); true on exit code 0.
bool runFfmpeg(const std::vector<std::string>& args);

// Small media files made from generated signals.
// A video of test pattern (width x height, `seconds` long at 10 frames per
// second, one key frame a second) with a tone, in the container and codec
// that the file extension and extra arguments choose.
bool makeVideo(const std::filesystem::path& file, int width, int height, double seconds,
               const std::vector<std::string>& extra = {});
// A tone only.
bool makeAudio(const std::filesystem::path& file, double seconds, const std::vector<std::string>& extra = {});
// Two MPEG program-stream recordings (test pattern with a tone) of half the
// seconds each, the second's clock an hour on, joined as `cat` joins them:
// the length the FFmpeg libraries estimate from the clock is an hour longer
// than the recordings.
bool makeJoinedRecording(const std::filesystem::path& file, double seconds);
// A recording (VP8 with Opus sound) written live, as browsers (WebM) and
// screen recorders (Matroska) write it: streamed, so that it states no
// length. WebM when the extension is ".webm", else Matroska.
bool makeLiveRecording(const std::filesystem::path& file, double seconds);
// Writes noise (the same for the same arguments) over `bytes` bytes of the
// file from `at` (a fraction of its size) on, as a bad disk block or a torn
// download leaves it; its size stays.
void overwriteWithNoise(const std::filesystem::path& file, double at, std::size_t bytes);
// The same over a fraction of the file.
void overwriteWithNoise(const std::filesystem::path& file, double at, double fraction);
// Silence at 8 kHz on one channel: much sound in few bytes (as FLAC with
// frames of 65535 samples, an hour is about 15 KB).
bool makeSilence(const std::filesystem::path& file, double seconds, const std::vector<std::string>& extra = {});
// Sound alone (a tone) in frames of 1.49 s whose packets state no duration,
// as APE and WMA Pro files hold theirs: WavPack blocks of 65536 samples in
// Matroska, whose header states the length.
bool makeUnstatedFramesSong(const std::filesystem::path& file, double seconds);
// A WebM video (VP8 with Opus sound) of few pictures: 36 over 4.8 s, 133 ms
// apart, each packet stating 33 ms (its header's rate of 30 a second).
bool makeSlowPictureWebm(const std::filesystem::path& file);
// A WMA of tags (title "Silent") and a stream of sound without a frame.
bool makeSilentWma(const std::filesystem::path& file);
// What a Mac writes beside a file on a disk of another system ("._name"):
// a 4 KB AppleDouble header (magic 00 05 16 07) of Finder facts.
std::string appleDoubleFile();
// What a Mac Finder writes into a folder it showed (".DS_Store"): 6,148
// bytes of a "Bud1" store of the folder's view settings.
std::string dsStoreFile();
// The bytes of a song that its reader reads as one (the frames of a short
// MP3 tone come first, 648 bytes) followed by filler of the seed, size bytes
// in all (more where size is less than the frames).
std::string songBytes(std::size_t size, unsigned seed = 0);
// The same of a photo: a small PNG (the picture reader reads a picture by
// its bytes, whatever its name), then filler.
std::string photoBytes(std::size_t size, unsigned seed = 0);
// The same of a video that is stored as it is: a second of one picture in
// the container of the lower-case extension (mp4, m4v, mov), then filler.
std::string videoBytes(const std::string& ext, std::size_t size, unsigned seed = 0);
// songBytes for the name of a song (its extension: mp3, m4a, m4r, m4b, aac,
// wav, aif, aiff, flac, ogg, oga, opus; any case), photoBytes for that of a
// picture (jpg, jpeg, png, gif, bmp, tif, tiff, webp, heic), videoBytes for
// that of a video stored as it is (mp4, m4v, mov), else filler.
std::string mediaBytes(const std::string& name, std::size_t size, unsigned seed = 0);
// A picture of test pattern (the format follows the extension).
bool makePicture(const std::filesystem::path& file, int width, int height, const std::vector<std::string>& extra = {});
// Debian's HEIF encoder (heif-enc of libheif-examples, /usr/bin); empty when missing.
std::filesystem::path systemHeifEncoder();
// A HEIC photo of test pattern, as phones' cameras write them (HEVC in HEIF).
bool makeHeic(const std::filesystem::path& file, int width, int height);
// A standard MIDI file: one track playing one note for about a second.
std::string midiFile();
// A ZIP archive (stored, not compressed) of the named entries, in order:
// the shape of an EPUB book or an app package.
std::string zipArchive(const std::vector<std::pair<std::string, std::string>>& entries);
// A real file of the kind its lower-case extension names: a song (mp3, m4a,
// m4b, m4p, m4r, aac, wav, aif, aiff, flac, ogg, oga, opus, wma, mid), a
// video (mp4, m4v, mov, avi, mkv, wmv, flv, rm, rmvb, webm, mpg, mpeg, 3gp;
// 1 s), a picture (jpg, jpeg, png, gif, bmp, tif, tiff, webp, heic), a book
// (pdf, epub, ibooks) or an app package (ipa). False for any other extension
// (no encoder here writes ape) or when ffmpeg or heif-enc fails.
bool makeFileOfItsKind(const std::filesystem::path& file);
// The tags of a made song; empty ones are left out.
struct SongTags
{
    std::string title;
    std::string artist;
    std::string album;
    // The names written in capitals (TITLE, ARTIST, ALBUM), as many taggers
    // write Vorbis comments; ID3v2, MP4 and ASF store no names but frames.
    bool capitals = false;
};
// A song (1 s) of a kind makeFileOfItsKind makes (mp3, m4a, flac, ogg, wma,
// ...) whose tags hold these texts, written by ffmpeg as it writes each
// kind's (ID3v2, MP4 atoms, FLAC and Vorbis comments, ASF), with these extra
// ffmpeg arguments ({"-id3v2_version", "3"}: ID3v2.3, whose texts beyond
// ASCII are UTF-16). False for a kind that is no song or when ffmpeg fails.
bool makeTaggedSong(const std::filesystem::path& file, const SongTags& tags,
                    const std::vector<std::string>& extra = {});
// An MP3 (1 s) whose one tag is an ID3v1 block, as older tools wrote it:
// the texts' bytes as they are, in no declared character set, each cut to
// its 30 bytes.
bool makeId3v1Song(const std::filesystem::path& file, const SongTags& tags);
// Matroska holding sound alone, as ringtones come (1 s): Vorbis in ".mkv",
// Opus in ".webm" (any case), its tags (Matroska's) holding these texts.
// False for another extension or when ffmpeg fails.
bool makeSoundOnlyMatroska(const std::filesystem::path& file, const SongTags& tags = {});
// Any video container holding sound alone (1 s), as phones' recorders and
// downloads write songs: AAC in mp4, m4v, mov and 3gp, MP3 in avi and flv,
// WMA in wmv, MP2 in mpg and mpeg, AC-3 in rm and rmvb, and mkv and webm as
// makeSoundOnlyMatroska makes them; its tags holding these texts. False for
// another extension or when ffmpeg fails.
bool makeSoundOnlyVideoFile(const std::filesystem::path& file, const SongTags& tags = {});
// Matroska holding one subtitle stream and nothing else: neither sound nor
// pictures. False when ffmpeg fails.
bool makeSubtitlesOnlyMatroska(const std::filesystem::path& file);
// A black grey-scale PNG of side x side pixels: a few hundred kilobytes
// (made a row at a time) that decode to side * side bytes.
std::string blackPng(uint32_t side);

} // namespace testsupport
