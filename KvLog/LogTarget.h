#pragma once

#include <string>

namespace kvlog {

// One log file: its folder is computed (and created) once, the file is
// opened on the first write and kept open until the process ends.
class LogTarget
{
public:
    explicit LogTarget(std::string fileName);
    LogTarget(const LogTarget&) = delete;
    LogTarget& operator=(const LogTarget&) = delete;

    // "<temp>/Tessarin/Log/"
    const std::string& folder() const { return m_folder; }

    // Appends one line; the caller holds the log lock.
    bool writeLine(const char16_t* text);

    // Files larger than this are cut to empty before the next line.
    static constexpr long long MaxSize = 0x500000;

private:
    bool ensureOpen();

    std::string m_folder;
    std::string m_fileName;
    int m_fd = -1;
};

// The log folder for a temporary folder path, created on disk (0700).
std::string makeLogFolder(const std::string& tempFolder);

// The line head "YYYY-MM-DD hh:mm:ss (tid/pid) " in UTF-16.
std::u16string lineHead();

} // namespace kvlog
