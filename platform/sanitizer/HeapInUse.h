#pragma once

// The bytes this process holds allocated on its heap (blocks asked for and
// not yet freed), from whichever allocator the build uses: glibc's, or a
// sanitizer's, which replaces it and leaves glibc's own statistics empty.

#include <cstddef>

std::size_t heapBytesInUse();
