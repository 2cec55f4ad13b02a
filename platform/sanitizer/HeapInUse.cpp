#include "HeapInUse.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KV_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KV_SANITIZER_ALLOCATOR 1
#endif
#endif

#if defined(KV_SANITIZER_ALLOCATOR)
// The sanitizers' allocator statistics (GCC ships no header for them).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();

std::size_t heapBytesInUse()
{
    // Freed blocks held back in AddressSanitizer's quarantine count as freed.
    return __sanitizer_get_current_allocated_bytes();
}
#else
#include <malloc.h>

std::size_t heapBytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}
#endif
