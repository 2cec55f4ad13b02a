#include "support/MediaFiles.h"

#include "support/ChildProcess.h"

#include <string>
#include <zlib.h>

namespace fs = std::filesystem;

namespace testsupport {

fs::path systemFfmpeg()
{
    std::error_code ec;
    fs::path program = "/usr/bin/ffmpeg";
    return fs::exists(program, ec) ? program : fs::path();
}

bool runFfmpeg(const std::vector<std::string>& args)
{
    fs::path program = systemFfmpeg();
    if (program.empty())
        return false;
    std::vector<std::string> all = {"-hide_banner", "-loglevel", "error", "-nostdin", "-y"};
    all.insert(all.end(), args.begin(), args.end());
    return runProgram(program, all) == 0;
}

bool makeVideo(const fs::path& file, int width, int height, double seconds, const std::vector<std::string>& extra)
{
    std::string size = std::to_string(width) + "x" + std::to_string(height);
    std::vector<std::string> args = {
        "-f", "lavfi", "-i", "testsrc=size=" + size + ":rate=10:duration=" + std::to_string(seconds),
        "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=22050:duration=" + std::to_string(seconds),
        "-g", "10", "-shortest"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(file.string());
    return runFfmpeg(args);
}

bool makeAudio(const fs::path& file, double seconds, const std::vector<std::string>& extra)
{
    std::vector<std::string> args = {
        "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=22050:duration=" + std::to_string(seconds)};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(file.string());
    return runFfmpeg(args);
}

bool makePicture(const fs::path& file, int width, int height)
{
    std::string size = std::to_string(width) + "x" + std::to_string(height);
    return runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=" + size + ":rate=1:duration=1", "-frames:v", "1",
                      file.string()});
}

namespace {

std::string bigEndian(uint32_t v)
{
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

std::string pngChunk(const std::string& type, const std::string& data)
{
    const std::string typed = type + data;
    const auto crc = static_cast<uint32_t>(::crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                                   static_cast<uInt>(typed.size())));
    return bigEndian(static_cast<uint32_t>(data.size())) + typed + bigEndian(crc);
}

} // namespace

std::string blackPng(uint32_t side)
{
    // Each row: its filter byte and the pixels, all zero.
    const std::string row(side + 1, '\0');
    z_stream stream{};
    deflateInit(&stream, 9);
    std::string compressed;
    char out[65536];
    for (uint32_t y = 0; y <= side; ++y) {
        const bool last = y == side;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
        stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out);
            stream.avail_out = sizeof out;
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(out, sizeof out - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return std::string("\x89PNG\r\n\x1a\n", 8)
        + pngChunk("IHDR", bigEndian(side) + bigEndian(side) + std::string("\x08\x00\x00\x00\x00", 5))
        + pngChunk("IDAT", compressed) + pngChunk("IEND", {});
}

} // namespace testsupport
