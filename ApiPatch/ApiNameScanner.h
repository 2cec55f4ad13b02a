#pragma once

#include "ApiRenameTable.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One place where an old name occurs in the file.
struct ApiHit
{
    std::uint64_t offset;
    const ApiRename* rename;
};

// Finds every occurrence of every old name of a rename table in a file, read
// block by block from its start. All names are searched in the contents as
// read, so hits may overlap; a name is found wherever its exact bytes occur,
// whatever surrounds it, also when it spans two blocks.
class ApiNameScanner
{
public:
    static constexpr std::size_t kDefaultBlockSize = 1 << 20;

    explicit ApiNameScanner(const ApiRenameTable& table);

    // Reads fd from offset 0 to its end. False when reading failed. Throws
    // std::bad_alloc when there is no memory for the block buffer.
    bool scanFile(int fd, std::size_t blockSize = kDefaultBlockSize);

    // The hits so far: in table order, then by ascending offset.
    std::vector<ApiHit> hits() const;

private:
    // Records every name lying wholly in window that does not lie wholly in
    // its first `carried` bytes (those were searched with the window before).
    void scanWindow(const unsigned char* window, std::size_t size, std::size_t carried, std::uint64_t windowOffset);

    const ApiRenameTable& m_table;
    std::size_t m_longest = 0;
    std::vector<std::vector<std::uint64_t>> m_offsets; // per record
    std::vector<std::size_t> m_candidates; // of the current window
};
