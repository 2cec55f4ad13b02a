#pragma once

// One device folder, held open from plug-in on: every read and write goes
// through the folder that was plugged in, never through whatever stands at
// its path later, and it tells whether that folder still stands there.

#include "FileStamp.h"
#include "IniFile.h"
#include "Status.h"
#include "UniqueFd.h"

#include <mutex>
#include <string>
#include <vector>

namespace devbridge {

using kvplatform::UniqueFd;

inline constexpr const char* kFactsFile = "device.ini";

// Facts of the device folder `device`; the file's version in stamp. Facts
// without a [Device] section are refused (CodeReadFailed).
Failure loadFacts(int device, IniDocument& facts, std::vector<std::string>& problems, FileStamp& stamp);

class DeviceFolder
{
public:
    // Holds the folder at path and the serial number its facts give.
    explicit DeviceFolder(std::string path);

    // Whether the folder could be opened.
    bool held() const { return m_fd.valid(); }
    // The folder held, to resolve paths below, whether or not it stands at its path.
    int fd() const { return m_fd.get(); }
    // The folder held while it stands at its path: another folder put there
    // (moved or exchanged), or its facts file gone or naming another serial
    // number, is another device or none, and this one is lost: -1, errno ENODEV.
    int reach() const;
    bool standsAtPath() const;

private:
    std::string m_path;
    UniqueFd m_fd;
    struct stat m_identity = {};
    std::string m_serial;
    mutable std::mutex m_mutex; // m_factsSeen
    mutable FileStamp m_factsSeen; // the facts file whose serial number was compared last
};

} // namespace devbridge
