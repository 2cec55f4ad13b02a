/*
 * Looks through /proc for a running program by name and starts things through explorer.exe. A
 * process is matched by up to two file names, one from its command line and one from its exe link.
 * Names are compared in wide form, so that case is folded per character and not per UTF-8 byte.
 * Processes may end while the walk goes on; one that can no longer be read just yields no names.
 */
#include "ProcessCheck.h"

#include "WideText.h"

#include <boost/process/child.hpp>
#include <boost/process/search_path.hpp>

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The last element of a path written with either separator.
std::string lastElement(const std::string& path)
{
    const auto separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

bool equalsIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towlower(static_cast<wint_t>(x)) == std::towlower(static_cast<wint_t>(y));
           });
}

// The executable file names a process is known by.
std::vector<std::string> executableNames(const fs::path& processDir)
{
    std::vector<std::string> names;
    std::ifstream cmdline(processDir / "cmdline", std::ios::binary);
    std::string argv0;
    // Arguments in cmdline are separated by NUL bytes, so reading up to the first one gives
    // argv[0] alone. A kernel thread has an empty cmdline and adds no name here.
    if (std::getline(cmdline, argv0, '\0') && !argv0.empty())
        names.push_back(lastElement(argv0));
    std::error_code ec;
    // The link is often unreadable for another user's process; the error code form makes that a
    // missing name instead of an exception that would end the whole search.
    const auto exe = fs::read_symlink(processDir / "exe", ec);
    if (!ec && !exe.empty())
        names.push_back(exe.filename().string());
    return names;
}

bool isProcessFolder(const fs::directory_entry& entry)
{
    const std::string name = entry.path().filename().string();
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

bool isProcessRunning(const std::string& name)
{
    const std::wstring wanted = narrowToWide(name);
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        if (!isProcessFolder(*it))
            continue;
        for (const std::string& known : executableNames(it->path())) {
            if (equalsIgnoringCase(narrowToWide(known), wanted))
                return true;
        }
    }
    return false;
}

int launchViaExplorer(const std::string& argument)
{
    const auto explorer = boost::process::search_path("explorer.exe");
    if (explorer.empty())
        throw std::runtime_error("explorer.exe is not on PATH");
    boost::process::child started(explorer, argument);
    // A child that is neither waited for nor detached is terminated by its destructor, so this
    // must come before the return.
    started.detach();
    return 0;
}

std::wstring narrowToWide(const std::string& text)
{
    return widetext::fromUtf8(text);
}
