// Installs the crash handler, then crashes the way its argument says:
// "segv" (a bad write), "abort", or "thread" (a bad write on a second thread).

#include "shell/CrashHandler.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <thread>

namespace {
// A write to a page without access: a real fault that no sanitizer checks first.
void badWrite()
{
    void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (!installCrashHandler())
        return 3;
    const char* how = argc > 1 ? argv[1] : "segv";
    if (std::strcmp(how, "abort") == 0)
        std::abort();
    if (std::strcmp(how, "thread") == 0) {
        std::thread(badWrite).join();
        return 4;
    }
    badWrite();
    return 5;
}
