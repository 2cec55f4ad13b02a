#pragma once

// The folder device: every sub-folder of the devices root that holds a
// "device.ini" is one device (formats in README.md).

#include "Backend.h"

#include <string>

namespace devbridge {

class FolderBackend final : public DeviceBackend
{
public:
    explicit FolderBackend(std::string root);

    // $TESSARIN_DEVICES_DIR, else the program's data folder + "/devices".
    static std::string defaultRoot();

    const std::string& root() const { return m_root; }
    std::vector<DevicePresence> scan() const override;
    std::unique_ptr<DeviceStorage> open(const std::string& key) const override;

private:
    std::string m_root;
};

// The program's data folder: $TESSARIN_DATA_DIR, else $XDG_DATA_HOME (or
// ~/.local/share) + "/KVT".
std::string programDataDir();

} // namespace devbridge
