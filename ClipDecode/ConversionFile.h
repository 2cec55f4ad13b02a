#pragma once

// The output of one conversion in the conversion folder. It is made
// exclusively under a name of its own, ".convert-XXXXXX-" and the name the
// conversion wants, so that conversions of processes running at the same
// time never write into one file, and it stays locked (flock) while this
// object lives, so that another process's sweep of leftovers leaves it alone.

#include "UniqueFd.h"

#include <string>
#include <string_view>
#include <vector>

class ConversionFile
{
public:
    ConversionFile() = default;

    // Makes the file in the open folder folderFd, whose path is folderPath;
    // wantedName is shortened at a whole character when the name would be
    // too long. On failure valid() is false and errorCode() tells why.
    static ConversionFile make(int folderFd, const std::string& folderPath, const std::string& wantedName);

    bool valid() const { return m_fd.valid(); }
    int fd() const { return m_fd.get(); }
    const std::string& path() const { return m_path; }
    int errorCode() const { return m_error; }

private:
    kvplatform::UniqueFd m_fd;
    std::string m_path;
    int m_error = 0;
};

// Whether name is one that ConversionFile::make gives.
bool isConversionFileName(std::string_view name);

// Removes from the open conversion folder what conversions of processes
// that ended left: regular files named as ConversionFile names them that no
// one holds locked. Anything else stays. Returns the names removed.
std::vector<std::string> removeConversionLeftovers(int folderFd);
