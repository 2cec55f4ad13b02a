#include "support/MediaFiles.h"

#include "support/ChildProcess.h"

#include <string>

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

} // namespace testsupport
