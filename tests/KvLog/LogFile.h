#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Reading the UTF-16LE log files back in tests.
namespace logfile {

std::filesystem::path logFolder();
std::filesystem::path mainLog();
std::filesystem::path detailFolder();
std::filesystem::path detailLog();

struct Line
{
    std::string date; // "YYYY-MM-DD hh:mm:ss"
    long threadId = 0;
    long processId = 0;
    std::u16string text;
};

// Splits a whole log file (BOM, lines ending in CR LF) into lines; fails the
// calling test when the file is malformed.
std::vector<Line> parse(const std::string& bytes);

std::u16string fromUtf8(const std::string& s);

} // namespace logfile
