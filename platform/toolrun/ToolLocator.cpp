/*
 * Finds executables by bare name, first in the folder of the module that holds this code, then
 * through PATH in order, and answers a failed search with an empty path.
 */
#include "ToolLocator.h"

#include <cstdlib>
#include <dlfcn.h>
#include <string_view>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kvplatform {

namespace {

bool isExecutableFile(const fs::path& path)
{
    // Folders can pass X_OK too, hence the regular-file test; through ec a missing path gives
    // false, not an exception.
    std::error_code ec;
    return fs::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

fs::path moduleFolder()
{
    std::error_code ec;
    Dl_info info{};
    // For the main program this can be argv[0] as typed; without a slash it would resolve against
    // the current folder, so /proc/self/exe answers instead.
    if (dladdr(reinterpret_cast<void*>(&moduleFolder), &info) != 0 && info.dli_fname
        && std::string_view(info.dli_fname).find('/') != std::string_view::npos) {
        fs::path module = fs::weakly_canonical(info.dli_fname, ec);
        if (!ec)
            return module.parent_path();
    }
    return fs::read_symlink("/proc/self/exe", ec).parent_path();
}

fs::path findBesideModule(const std::string& name)
{
    if (name.empty() || name.find('/') != std::string::npos)
        return {};
    fs::path beside = moduleFolder() / name;
    return isExecutableFile(beside) ? beside : fs::path();
}

fs::path findTool(const std::string& name)
{
    if (name.empty() || name.find('/') != std::string::npos)
        return {};
    if (fs::path beside = findBesideModule(name); !beside.empty())
        return beside;
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    // With "/a::/b" the passes take /a, an empty entry, then /b, where no colon is left and the
    // rest becomes empty.
    while (!folders.empty()) {
        std::size_t end = folders.find(':');
        std::string_view folder = folders.substr(0, end);
        folders = end == std::string_view::npos ? std::string_view() : folders.substr(end + 1);
        if (folder.empty())
            continue; // an empty entry would mean the current folder: never searched
        fs::path candidate = fs::path(folder) / name;
        if (isExecutableFile(candidate))
            return candidate;
    }
    return {};
}

} // namespace kvplatform
