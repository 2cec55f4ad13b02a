/*
 * Copies a regular file to the target in pieces of 64 KB through a PartialFile, checking the
 * cancel flag before each piece. A return before commit() leaves the removal of the temporary file
 * to the PartialFile destructor.
 */
#include "KvDownload.h"
#include "PartialFile.h"
#include "Transfer.h"

#include <fstream>
#include <system_error>
#include <vector>

namespace kvdownload {

int copyLocalFile(const std::filesystem::path& source, const std::filesystem::path& target, TransferState& state)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(source, ec))
        return KvdNotFound;
    std::ifstream in(source, std::ios::binary);
    if (!in)
        return KvdNotFound;
    const auto total = std::filesystem::file_size(source, ec);
    PartialFile out(target);
    if (!out.isOpen())
        return KvdWriteFailed;

    std::vector<char> buffer(64 * 1024);
    std::uintmax_t done = 0;
    for (;;) {
        if (state.cancelled.load())
            return KvdCancelled;
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::streamsize got = in.gcount();
        if (got > 0 && !out.write(buffer.data(), static_cast<std::size_t>(got)))
            return KvdWriteFailed;
        done += static_cast<std::uintmax_t>(got);
        // For 100000 bytes the first piece gives 65 and the second 100; an empty file skips the
        // division.
        if (total > 0)
            state.percent.store(static_cast<int>(done * 100 / total));
        // A short last read sets both eof and fail, so eof must be tested first.
        if (in.eof())
            break;
        if (!in)
            return KvdNotFound;
    }
    if (!out.commit())
        return KvdWriteFailed;
    state.percent.store(100);
    return KvdOk;
}

} // namespace kvdownload
