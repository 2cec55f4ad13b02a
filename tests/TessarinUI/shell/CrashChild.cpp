// Installs the crash handler, then crashes the way its argument says:
// "segv" (a bad write), "abort", or "thread" (a bad write on a second thread).

#include "CrashHandler.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {
void badWrite()
{
    volatile int* volatile target = nullptr;
    *target = 1;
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
