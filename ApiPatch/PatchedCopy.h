#pragma once

#include "ApiRenameTable.h"
#include "UniqueFd.h"

#include <cstdint>
#include <filesystem>
#include <span>

// The patched file in the making: a temporary file beside the target that
// starts as a copy of the original contents, takes the replacements and is
// then renamed over the target. Until commit() the target is untouched; a
// copy that is never committed is removed. Errors throw std::system_error.
class PatchedCopy
{
public:
    // target: the file to replace (its links resolved); original: its open
    // descriptor, whose mode and owner the copy takes; contents: its bytes.
    PatchedCopy(const std::filesystem::path& target, int original,
                std::span<const unsigned char> contents);

    // Overwrites the old name's length at offset with the new name's field:
    // the new name followed by zeros.
    void replaceAtOffset(std::uint64_t offset, const ApiRename& rename);

    // Puts the copy in place of the target.
    void commit();

private:
    // The temporary file's name, removed again unless it was renamed: also
    // when the constructor fails part-way.
    struct TempName
    {
        std::filesystem::path path;
        TempName() = default;
        TempName(const TempName&) = delete;
        TempName& operator=(const TempName&) = delete;
        ~TempName();
    };

    std::filesystem::path m_target;
    TempName m_tempName;
    kvplatform::UniqueFd m_temp;
};
