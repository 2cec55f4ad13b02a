#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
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
// A picture of test pattern (the format follows the extension).
bool makePicture(const std::filesystem::path& file, int width, int height);
// A black grey-scale PNG of side x side pixels: a few hundred kilobytes
// (made a row at a time) that decode to side * side bytes.
std::string blackPng(uint32_t side);

} // namespace testsupport
