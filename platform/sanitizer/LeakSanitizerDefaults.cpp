// LeakSanitizer's defaults, linked into every program of an AddressSanitizer
// build: LeakSanitizer.supp names the blocks that system libraries keep until
// the process ends. Its entries match frames of those libraries only, so a
// leak of our own code is still reported. The list of suppressions used is
// not printed, so that a program's standard error stays its own.
// LSAN_OPTIONS takes precedence.

extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0:suppressions=" KV_LSAN_SUPPRESSIONS;
}
