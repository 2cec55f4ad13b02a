// LeakSanitizer's defaults, linked into every program of an AddressSanitizer
// build: LeakSanitizer.supp names the blocks that system libraries keep until
// the process ends. Its entries match frames of those libraries only, so a
// leak of our own code is still reported. The list of suppressions used is
// not printed, so that a program's standard error stays its own.
// The runtime's __tls_get_addr hook is off: for a block of a library's
// thread-local storage that happens to start 16 bytes into a page, GCC 12's
// runtime reads the two words before it as a glibc 2.19 block header, and
// the leak check at exit then scans a made-up range and dies ("Tracer caught
// signal 11"). Without the hook, such blocks are scanned as the heap blocks
// glibc allocates them as.
// LSAN_OPTIONS takes precedence.

extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0:intercept_tls_get_addr=0:suppressions=" KV_LSAN_SUPPRESSIONS;
}
