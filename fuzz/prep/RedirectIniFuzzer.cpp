// The redirect INI engine on any file: reading and expanding must never
// crash, and what it builds must stay within its bounds. The input is also
// expanded as a caller's text against the table it defines.
#include "RedirectIni.h"

#include <boost/property_tree/ini_parser.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The input as a file, kept in memory.
const std::string& inputFile(const std::uint8_t* data, std::size_t size)
{
    static const int fd = memfd_create("redirect.ini", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        std::abort();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("TESSARIN_OS_BITS", "64", 1);
    setenv("HOME", "/nonexistent-home", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = inputFile(data, size);
    try {
        CRedirectIni ini(path, {{"UWPItunes", "/pkg"}}, std::string("/tool"));
        ini.readIni();
        std::size_t tableSize = 0;
        for (const auto& [name, value] : ini.variables())
            tableSize += name.size() + value.size();
        if (tableSize > CRedirectIni::MaxTableSize + size + 64)
            std::abort();

        std::string text(reinterpret_cast<const char*>(data), size);
        const std::size_t before = text.size();
        ini.expand(text);
        if (text.size() > std::max(before, CRedirectIni::MaxExpandedLength))
            std::abort();
    } catch (const boost::property_tree::ptree_error&) {
    }
    return 0;
}
