#pragma once

// A digest of what an open file holds, to tell later whether it holds the
// same bytes when nothing of it was kept to compare with (a conversion).

#include <cstdint>
#include <string>

namespace devbridge {

// SHA-256 of the first `size` bytes of fd; empty when they cannot all be read.
std::string digestOf(int fd, int64_t size);

} // namespace devbridge
