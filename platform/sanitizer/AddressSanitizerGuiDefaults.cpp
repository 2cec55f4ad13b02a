// AddressSanitizer's defaults for the programs with Qt's GUI in an
// AddressSanitizer build. Qt's platform plugin keeps its screens until the
// process ends; their blocks are allocated inside Qt's libraries, which keep
// no frame pointers, so only a full unwind at each allocation shows the
// plugin's set-up that LeakSanitizer.supp names. ASAN_OPTIONS takes
// precedence.

extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
