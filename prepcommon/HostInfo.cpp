/*
 * Answers questions about the host from the environment, uname and /proc, and writes diagnostics
 * to standard error.
 */
#include "HostInfo.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sys/utsname.h>

int getOsBits()
{
    // Only the exact texts 32 and 64 count; another value, such as 064, falls through to uname.
    if (const char* forced = std::getenv("TESSARIN_OS_BITS")) {
        const std::string_view bits(forced);
        if (bits == "32")
            return 32;
        if (bits == "64")
            return 64;
    }
    utsname name{};
    if (uname(&name) != 0)
        return 32;
    const std::string_view machine(name.machine);
    return machine == "x86_64" || machine == "ia64" ? 64 : 32;
}

std::optional<std::string> executablePath()
{
    std::error_code ec;
    // The error_code overload turns a failed lookup into nullopt instead of an exception.
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || path.empty())
        return std::nullopt;
    return path.string();
}

void reportFailure(std::string_view message)
{
    const auto self = executablePath();
    const std::string program = self ? std::filesystem::path(*self).filename().string() : std::string("prep");
    std::cerr << program << ": " << message << std::endl;
}
