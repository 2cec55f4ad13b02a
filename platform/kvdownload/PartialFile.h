#pragma once

// A file written beside its target under a unique temporary name
// ("<target>.part-XXXXXX") and renamed onto the target by commit(); when
// not committed it is removed, so the target only ever appears complete.

#include "UniqueFd.h"

#include <cstddef>
#include <filesystem>

namespace kvdownload {

class PartialFile
{
public:
    explicit PartialFile(const std::filesystem::path& target);
    ~PartialFile();
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    bool isOpen() const { return m_fd.valid(); }
    bool write(const char* data, std::size_t size);
    // Flushes, closes and renames onto the target; false when any step failed.
    bool commit();

private:
    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    kvplatform::UniqueFd m_fd;
    bool m_committed = false;
};

} // namespace kvdownload
