#pragma once

#include <ctime>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kvlog {

// One log file in the user's own log folder "<temp>/Tessarin/Log/" (see
// kvplatform::OwnFolder; "Tessarin-<uid>" when another user holds the shared
// name). The file is opened on the first write and kept open. Writers of one
// process meet on a mutex, those of all processes on flock() of the file
// itself, so nobody but the user's own processes can hold a writer up.
class LogTarget
{
public:
    // subfolder: a folder inside the log folder that holds the file; it is
    // never made here, the file is written only while it exists.
    LogTarget(std::string subfolder, std::string fileName);
    LogTarget(const LogTarget&) = delete;
    LogTarget& operator=(const LogTarget&) = delete;

    // "<temp>/Tessarin/Log/", with its trailing slash.
    std::string folder();
    // True while an entry of the given name exists in the log folder.
    bool entryExists(const std::string& name);

    // Appends "<head><text>\r\n"; true when the whole line was written.
    bool writeLine(const char16_t* text);

    // After fork(): the child opens the file again, so that it has a file
    // description (and a file lock) of its own.
    void lockForFork();
    void unlockAfterFork(bool inChild);

    // Files larger than this are cut to empty before the next line.
    static constexpr long long MaxSize = 0x500000;

private:
    bool ensureOpen();
    void formatLine(const char16_t* text);
    std::size_t startOfLine(off_t position);

    std::mutex m_mutex; // guards everything below
    std::string m_subfolder;
    std::string m_fileName;
    std::string m_folder;
    int m_fd = -1;
    // Where the last line this process wrote ended; a file of another size
    // was written by another process or holds a line cut short.
    off_t m_cleanEnd = -1;
    // The line being written, with room in front for what must precede it.
    std::vector<char> m_line;
    time_t m_dateSecond = -1;
    char16_t m_date[19] = {};
};

} // namespace kvlog
