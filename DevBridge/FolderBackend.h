#pragma once

// The folder device: every sub-folder of the devices root that holds a
// "device.ini" is one device (formats in README.md). Nothing outside a
// device folder is read, written or removed through it.

#include "Backend.h"

#include <map>
#include <string>

namespace devbridge {

class FolderBackend final : public DeviceBackend
{
public:
    explicit FolderBackend(std::string root);

    // $TESSARIN_DEVICES_DIR, else the program's data folder + "/devices".
    static std::string defaultRoot();

    const std::string& root() const { return m_root; }
    std::vector<DevicePresence> scan() override;
    std::unique_ptr<DeviceStorage> open(const std::string& key) const override;

private:
    // What the last look found in one folder: the facts file's version, or
    // why it could not be used, so that it is read and logged only on change.
    struct Seen
    {
        FileStamp stamp;
        int error = 0;
        bool usable = false;
        DevicePresence presence;
    };
    std::string m_root;
    std::map<std::string, Seen> m_seen;
};

// The program's data folder: $TESSARIN_DATA_DIR, else $XDG_DATA_HOME (or
// ~/.local/share) + "/KVT".
std::string programDataDir();

} // namespace devbridge
