#pragma once

// Points where one thread hands memory to another through Qt's queued
// events. Qt's own locks order them, but a ThreadSanitizer build cannot see
// those locks (Qt is not instrumented), so these tell it; otherwise no-ops.

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
inline void handOver(void* key)
{
    __tsan_release(key);
}
inline void takeOver(void* key)
{
    __tsan_acquire(key);
}
#else
inline void handOver(void*) {}
inline void takeOver(void*) {}
#endif
