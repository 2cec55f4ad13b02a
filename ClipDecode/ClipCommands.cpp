#include "ClipCommands.h"

#include "FileStem.h"

#include <algorithm>
#include <array>
#include <cwctype>
#include <sstream>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// ffmpeg's argument sets, as configured.
constexpr std::string_view Profile1Arguments =
    " -threads 4  -vcodec mpeg4 -r 30000/1001 -b:v 2500k -q 2  -ab 128k -ar 44100 -ac 2  -strict -2   ";
constexpr std::string_view Profile2Arguments =
    " -threads 4  -b:v 256k -r 29.970 -c:v libxvid -ar 44100 -b:a 128k -c:a aac   ";

// ID3v2.3, which players read more widely than FFmpeg's default 2.4.
constexpr std::string_view AudioArguments = " -vn -c:a libmp3lame -b:a 192k -ar 44100 -ac 2 -id3v2_version 3 ";

// The source's tags (title, artist, album, ...) go into the output's.
constexpr std::string_view KeepTags = " -map_metadata 0 ";

// Any decode error at all fails the run with FfmpegDecodeErrorsExit.
constexpr std::string_view NoDecodeErrors = "0";
// A video decoder fails a picture it would conceal (a damaged stretch
// painted over from its neighbours), so that it counts as a decode error.
constexpr std::string_view VideoErrorDetection = "explode";

std::vector<std::string> splitOnBlanks(std::string_view text)
{
    std::vector<std::string> words;
    std::istringstream in{std::string(text)};
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

std::wstring fileNameOf(const std::wstring& path)
{
    std::size_t slash = path.rfind(L'/');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// An absolute path never starts with "-", so no program reads it as an option.
std::string argumentPath(const fs::path& path)
{
    return fs::absolute(path).string();
}

// What comes before the conversion's own arguments: the source, read only as
// media of a local file. A packet its demuxer finds corrupt (the last one of
// a transport stream cut short) is left out rather than decoded: what it
// lacks, the length check finds.
std::vector<std::string> inputArguments(const fs::path& source)
{
    return {"-y",
            "-fflags",
            "+discardcorrupt",
            "-max_error_rate",
            std::string(NoDecodeErrors),
            "-err_detect:v",
            std::string(VideoErrorDetection),
            "-format_whitelist",
            std::string(MediaDemuxers),
            "-protocol_whitelist",
            "file",
            "-i",
            argumentPath(source)};
}

// The whole command line: the source, the conversion's own arguments, the
// source's tags kept, the destination.
std::vector<std::string> conversionArguments(const fs::path& source, std::string_view own, const fs::path& destination)
{
    std::vector<std::string> args = inputArguments(source);
    for (std::string_view set : {own, KeepTags}) {
        std::vector<std::string> words = splitOnBlanks(set);
        args.insert(args.end(), words.begin(), words.end());
    }
    args.push_back(argumentPath(destination));
    return args;
}

} // namespace

MusicKind musicKind(const std::wstring& path)
{
    static constexpr std::array<std::wstring_view, 15> extensions = {L"m4a", L"aac", L"amr", L"ape", L"m4r",
                                                                     L"mp2", L"m4p", L"mp3", L"ogg", L"flac",
                                                                     L"mmf", L"wav", L"wma", L"wv",  L"m4b"};
    std::wstring name = fileNameOf(path);
    std::size_t dot = name.rfind(L'.');
    if (dot == std::wstring::npos)
        return MusicKind::NotMusic;
    std::wstring extension = name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    if (extension == L"wma")
        return MusicKind::Wma;
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end() ? MusicKind::Music
                                                                                          : MusicKind::NotMusic;
}

std::wstring makeOutputPath(const std::wstring& source, const std::wstring& videoFolder, bool audio)
{
    const std::wstring extension = audio ? L".mp3" : L".mp4";
    const std::wstring name = std::wstring(widetext::withoutExtension(fileNameOf(source))) + extension;
    std::wstring output = videoFolder + L"/" + name;
    if (output.size() > 150 && name.size() > 50)
        output = videoFolder + L"/" + name.substr(0, 7) + L"~" + extension;
    return output;
}

std::vector<std::string> ffmpegArguments(const fs::path& source, const fs::path& destination, int profile)
{
    if (profile != 1 && profile != 2)
        return {};
    return conversionArguments(source, profile == 1 ? Profile1Arguments : Profile2Arguments, destination);
}

std::vector<std::string> ffmpegAudioArguments(const fs::path& source, const fs::path& destination)
{
    return conversionArguments(source, AudioArguments, destination);
}

std::vector<std::string> ffplayArguments(const fs::path& file)
{
    return {"-x", "853", "-y", "480", "-window_title", file.filename().string(), argumentPath(file)};
}
