#include "ApiNameScanner.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

constexpr std::size_t kLanes = 32;
constexpr std::size_t kMaxNames = 16;
static_assert(std::tuple_size_v<ApiRenameTable> <= kMaxNames);
using Lanes = unsigned char __attribute__((vector_size(kLanes)));

struct NamePattern
{
    const unsigned char* bytes;
    std::size_t length;
};

// Scans positions [0, end) of data 32 at a time and returns where it
// stopped. Positions where some name's first byte and the byte under that
// name's last byte both agree go to candidates; with two vector compares per
// name this sorts out nearly every position. data must be readable up to
// end - 1 + kLanes + the longest name.
// ThreadSanitizer cannot run the ifunc resolver that target_clones needs.
#if defined(__SANITIZE_THREAD__)
#define KV_SCAN_CLONES
#else
#define KV_SCAN_CLONES __attribute__((target_clones("avx2", "default")))
#endif
KV_SCAN_CLONES
std::size_t scanLanes(const unsigned char* data, std::size_t end, const NamePattern* names, std::size_t count,
                      std::vector<std::size_t>& candidates)
{
    Lanes first[kMaxNames];
    Lanes last[kMaxNames];
    for (std::size_t k = 0; k < count; ++k) {
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            first[k][lane] = names[k].bytes[0];
            last[k][lane] = names[k].bytes[names[k].length - 1];
        }
    }
    std::size_t i = 0;
    for (; i < end; i += kLanes) {
        Lanes block;
        __builtin_memcpy(&block, data + i, kLanes);
        Lanes found = {};
        for (std::size_t k = 0; k < count; ++k) {
            Lanes tail;
            __builtin_memcpy(&tail, data + i + names[k].length - 1, kLanes);
            found |= (Lanes)((block == first[k]) & (tail == last[k]));
        }
        std::uint64_t words[kLanes / 8];
        __builtin_memcpy(words, &found, kLanes);
        if ((words[0] | words[1] | words[2] | words[3]) == 0)
            continue;
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            if (found[lane])
                candidates.push_back(i + lane);
        }
    }
    return i;
}

} // namespace

ApiNameScanner::ApiNameScanner(const ApiRenameTable& table) : m_table(table), m_offsets(table.size())
{
    for (const ApiRename& rename : table)
        m_longest = std::max(m_longest, rename.oldText().size());
}

bool ApiNameScanner::scanFile(int fd, std::size_t blockSize)
{
    // Each window starts with the last longest-1 bytes of the one before,
    // so that a name across two reads lies wholly in one window.
    const std::size_t carry = m_longest - 1;
    const std::size_t capacity = carry + blockSize;
    const auto buffer = std::make_unique_for_overwrite<unsigned char[]>(capacity);
    std::size_t carried = 0;
    std::uint64_t windowOffset = 0;
    for (;;) {
        std::size_t filled = carried;
        while (filled < capacity) {
            const ssize_t got = ::read(fd, buffer.get() + filled, capacity - filled);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return false;
            if (got == 0)
                break;
            filled += static_cast<std::size_t>(got);
        }
        if (filled == carried)
            return true;
        scanWindow(buffer.get(), filled, carried, windowOffset);
        if (filled < capacity)
            return true;
        carried = std::min(carry, filled);
        std::memmove(buffer.get(), buffer.get() + filled - carried, carried);
        windowOffset += filled - carried;
    }
}

void ApiNameScanner::scanWindow(const unsigned char* window, std::size_t size, std::size_t carried,
                                std::uint64_t windowOffset)
{
    NamePattern names[kMaxNames];
    const std::size_t count = m_table.size();
    for (std::size_t k = 0; k < count; ++k)
        names[k] = {reinterpret_cast<const unsigned char*>(m_table[k].oldName), m_table[k].oldText().size()};

    auto recordAt = [&](std::size_t position) {
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t stop = position + names[k].length;
            if (stop <= size && stop > carried && std::memcmp(window + position, names[k].bytes, names[k].length) == 0)
                m_offsets[k].push_back(windowOffset + position);
        }
    };

    // Vector scan as far as every load stays inside the window, then one
    // position at a time to its end.
    m_candidates.clear();
    const std::size_t reach = kLanes + m_longest - 1;
    std::size_t position = size >= reach ? scanLanes(window, size - reach + 1, names, count, m_candidates) : 0;
    for (std::size_t candidate : m_candidates)
        recordAt(candidate);
    for (; position < size; ++position)
        recordAt(position);
}

std::vector<ApiHit> ApiNameScanner::hits() const
{
    std::vector<ApiHit> all;
    for (std::size_t k = 0; k < m_table.size(); ++k) {
        for (std::uint64_t offset : m_offsets[k])
            all.push_back({offset, &m_table[k]});
    }
    return all;
}
