#pragma once

// The output of one conversion in the conversion folder, a held entry
// (HeldEntry.h) named ".convert-XXXXXX-" and the name the conversion wants,
// so that conversions of processes running at the same time never write
// into one file. It stays locked while this object lives, so that another
// process's sweep of leftovers leaves it alone; where the folder refuses
// locks, it is made and used without a lock.

#include "HeldEntry.h"

#include <string>
#include <string_view>
#include <vector>

class ConversionFile
{
public:
    ConversionFile() = default;

    // Makes the file in the open folder folderFd, whose path is folderPath;
    // wantedName is shortened at a whole character when the name would be
    // too long. On failure valid() is false, errorCode() tells why, and no
    // file was left.
    static ConversionFile make(int folderFd, const std::string& folderPath, const std::string& wantedName);

    bool valid() const { return m_file.held(); }
    int fd() const { return m_file.descriptor(); }
    const std::string& path() const { return m_path; }
    int errorCode() const { return m_error; }

private:
    kvplatform::HeldEntry m_file;
    std::string m_path;
    int m_error = 0;
};

// Whether name is one that ConversionFile::make gives.
bool isConversionFileName(std::string_view name);

// Removes from the open conversion folder what conversions of processes
// that ended left: regular files named as ConversionFile names them that no
// one holds locked. Anything else stays. Returns the names removed.
std::vector<std::string> removeConversionLeftovers(int folderFd);
