/*
 * Overwrites old names directly in the open file, at explicit offsets that leave the descriptor's
 * position alone. replaceAll takes the hits in order and counts the finished ones; when a write
 * throws, it writes those old names back before it reports the failure.
 */
#include "ReplaceAtOffset.h"

#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace {

void writeAt(int fd, const char* data, std::size_t size, std::uint64_t offset)
{
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, data, size, static_cast<off_t>(offset));
        if (written < 0 && errno == EINTR)
            continue;
        // A write that accepts nothing is turned into EIO, since the loop would otherwise never
        // end.
        if (written <= 0)
            throw std::system_error(written < 0 ? errno : EIO, std::generic_category(),
                                    "cannot write at offset " + std::to_string(offset));
        data += written;
        size -= static_cast<std::size_t>(written);
        offset += static_cast<std::uint64_t>(written);
    }
}

} // namespace

void replaceAtOffset(int fd, std::uint64_t offset, const ApiRename& rename)
{
    // The length is the old name's: "_wfopen_s" takes 9 bytes, the 7 of "_wfopen" and 2 zeros, so
    // what follows keeps its offset.
    writeAt(fd, rename.newName, rename.oldText().size(), offset);
}

void replaceAll(int fd, const std::vector<ApiHit>& hits)
{
    std::size_t done = 0;
    try {
        for (; done < hits.size(); ++done)
            replaceAtOffset(fd, hits[done].offset, *hits[done].rename);
    } catch (const std::system_error& failure) {
        try {
            for (std::size_t i = 0; i < done; ++i)
                writeAt(fd, hits[i].rename->oldName, hits[i].rename->oldText().size(), hits[i].offset);
        } catch (const std::system_error& undo) {
            throw std::runtime_error(std::string(failure.what()) + "; undoing failed too (" + undo.what()
                                     + "), the file is partly patched");
        }
        throw std::runtime_error(std::string(failure.what()) + "; the file is unchanged");
    }
}
