#pragma once

// Names and command lines of the conversion and the preview.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The demuxers, as FFmpeg names them, that songs and videos come in: a
// source is read as one of these or not at all. Playlists and lists of other
// files (hls, dash, concat, ...) are none of them, so that no source makes
// the reader open a file or an address it names.
inline constexpr std::string_view MediaDemuxers =
    "asf,mov,matroska,avi,flv,mpeg,mpegts,rm,ogg,mp3,flac,wav,w64,aiff,ape,wv,aac,amr,ac3,eac3,dts,"
    "mmf,mpc,mpc8,tta,au,caf,dv,mxf,mpegvideo,m4v,h264,hevc";

// The exit code of ffmpeg when it met decode errors (with -max_error_rate 0,
// any at all, a video picture it would have concealed included); nothing a
// file holds, its name or its tags, leads to it.
constexpr int FfmpegDecodeErrorsExit = 69;

enum class MusicKind
{
    NotMusic,
    Music,
    Wma
};

// Music by the file name's extension (m4a, aac, amr, ape, m4r, mp2, m4p,
// mp3, ogg, flac, mmf, wav, wma, wv, m4b; any case); wma is told apart.
MusicKind musicKind(const std::wstring& path);

// The MP4 (MP3 when audio) that a conversion of source writes: the source's
// file name with its last extension replaced by ".mp4" (".mp3"), in
// videoFolder. A result longer than 150 characters whose name is longer than
// 50 gets the name's first 7 characters + "~.mp4" (~.mp3).
std::wstring makeOutputPath(const std::wstring& source, const std::wstring& videoFolder, bool audio = false);

// ffmpeg's arguments for converting source to destination with profile 1
// (MPEG-4) or 2 (Xvid); empty for any other profile. Both conversions read
// the source only as one of MediaDemuxers from a local file, keep its tags,
// and end with FfmpegDecodeErrorsExit when it did not decode without an error.
std::vector<std::string> ffmpegArguments(const std::filesystem::path& source, const std::filesystem::path& destination,
                                         int profile);

// ffmpeg's arguments for converting the song source to an MP3 destination
// (its sound only; a cover picture is left out), its tags as ID3v2.3.
std::vector<std::string> ffmpegAudioArguments(const std::filesystem::path& source,
                                              const std::filesystem::path& destination);

// ffplay's arguments for previewing file in an 853 x 480 window named after it.
std::vector<std::string> ffplayArguments(const std::filesystem::path& file);
