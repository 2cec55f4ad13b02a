#pragma once

// Tells whether any process opened a file while this watched it (inotify).

#include "UniqueFd.h"

#include <filesystem>

namespace testsupport {

class OpenWatch
{
public:
    explicit OpenWatch(const std::filesystem::path& file);

    // Whether the file is watched (false: it could not be).
    bool watching() const { return m_watching; }
    // Whether the file was opened since the watch began.
    bool opened() const;

private:
    kvplatform::UniqueFd m_watch;
    bool m_watching = false;
};

} // namespace testsupport
