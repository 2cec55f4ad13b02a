#pragma once

// Look tests run once more as the program runs on a desktop: this test
// program again, on a virtual X server with the xcb platform, limited to
// one test, its screenshots into a folder of the caller's.

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// Whether Xvfb is installed.
bool xvfbAvailable();

// Runs command on an Xvfb server of its own (1280x800x24, a display number
// no other run holds) with QT_QPA_PLATFORM=xcb and the extra environment
// settings ("NAME=value"); the command's exit code.
int runOnXvfb(const std::vector<std::string>& command, const std::vector<std::string>& environment = {});

// Runs this test program on Xvfb (runOnXvfb) with
// --gtest_filter=filter, its TESSARIN_SCREENSHOT_DIR set to shots; its exit code.
int runSelfOnXvfb(const std::string& filter, const std::filesystem::path& shots);

// Copies the files of shots to $TESSARIN_SCREENSHOT_DIR when that is set.
void keepScreenshots(const std::filesystem::path& shots);

// The look test of a language, "<test><language>", run on Xvfb: it must
// pass and leave a picture "<shot>-<language>-xcb.png" that is not blank.
// The pictures are kept (keepScreenshots). Skips without Xvfb.
void expectLooksOnXvfb(const std::string& test, const std::string& shot, const std::string& language);

} // namespace testsupport
