/*
 * Translates a CSIDL number into a Linux path by way of three sources: fixed machine-wide paths,
 * XDG base variables, and the user-dirs.dirs file for folders such as Desktop or Music. The
 * per-user sources end in the home folder when nothing usable is configured. The environment and
 * the file are read anew on each call, so a changed setting shows at once.
 */
#include "SpecialFolders.h"

#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace specialfolders {

namespace {

fs::path homeFolder()
{
    // An empty HOME counts as unset, and the password database is asked instead.
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    // The strings of entry point into this buffer, so it has to live until pw_dir is copied into
    // the returned path.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return "/";
}

// An XDG base folder: the variable when it holds an absolute path, else the
// fallback under the home folder.
fs::path xdgBase(const char* variable, const char* fallbackUnderHome)
{
    // A relative value is ignored, as the XDG base directory rules ask.
    if (const char* value = std::getenv(variable); value && *value == '/')
        return value;
    return homeFolder() / fallbackUnderHome;
}

// One entry of $XDG_CONFIG_HOME/user-dirs.dirs ("$HOME/Path" or "/Path"),
// else the fallback under the home folder.
fs::path userDir(std::string_view key, const char* fallbackUnderHome)
{
    std::ifstream in(xdgBase("XDG_CONFIG_HOME", ".config") / "user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        std::string_view s(line);
        // The order of the tests matters: the prefix test ensures that the second substr starts
        // within the line, as it would throw otherwise. The size test keeps a lone quote after '='
        // from serving as both the opening and the closing one.
        if (s.substr(0, key.size()) != key || s.substr(key.size(), 2) != "=\"" || s.size() < key.size() + 3
            || s.back() != '"')
            continue;
        // Cuts off key, '=' and both quotes: XDG_MUSIC_DIR="$HOME/M" has 23 characters and a key
        // of 13, so 7 remain from position 15.
        std::string_view value = s.substr(key.size() + 2, s.size() - key.size() - 3);
        if (value.substr(0, 6) == "$HOME/")
            return homeFolder() / value.substr(6);
        if (value == "$HOME")
            return homeFolder();
        // A relative or empty value is passed over and the search goes on with the next line.
        if (!value.empty() && value.front() == '/')
            return fs::path(value);
    }
    return homeFolder() / fallbackUnderHome;
}

} // namespace

std::optional<fs::path> folderForCsidl(int csidl)
{
    switch (csidl) {
    case 0: // CSIDL_DESKTOP
    case 16: // CSIDL_DESKTOPDIRECTORY
        return userDir("XDG_DESKTOP_DIR", "Desktop");
    case 2: // CSIDL_PROGRAMS
    case 11: // CSIDL_STARTMENU
        return xdgBase("XDG_DATA_HOME", ".local/share") / "applications";
    case 5: // CSIDL_PERSONAL
        return userDir("XDG_DOCUMENTS_DIR", "Documents");
    case 7: // CSIDL_STARTUP
        return xdgBase("XDG_CONFIG_HOME", ".config") / "autostart";
    case 13: // CSIDL_MYMUSIC
        return userDir("XDG_MUSIC_DIR", "Music");
    case 14: // CSIDL_MYVIDEO
        return userDir("XDG_VIDEOS_DIR", "Videos");
    case 20: // CSIDL_FONTS
        return fs::path("/usr/share/fonts");
    case 21: // CSIDL_TEMPLATES
        return userDir("XDG_TEMPLATES_DIR", "Templates");
    case 22: // CSIDL_COMMON_STARTMENU
    case 23: // CSIDL_COMMON_PROGRAMS
        return fs::path("/usr/share/applications");
    case 24: // CSIDL_COMMON_STARTUP
        return fs::path("/etc/xdg/autostart");
    case 26: // CSIDL_APPDATA
        return xdgBase("XDG_CONFIG_HOME", ".config");
    case 28: // CSIDL_LOCAL_APPDATA
        return xdgBase("XDG_DATA_HOME", ".local/share");
    case 32: // CSIDL_INTERNET_CACHE
        return xdgBase("XDG_CACHE_HOME", ".cache");
    case 35: // CSIDL_COMMON_APPDATA
        return fs::path("/var/lib");
    case 38: // CSIDL_PROGRAM_FILES
    case 42: // CSIDL_PROGRAM_FILESX86
        return fs::path("/opt");
    case 39: // CSIDL_MYPICTURES
        return userDir("XDG_PICTURES_DIR", "Pictures");
    case 40: // CSIDL_PROFILE
        return homeFolder();
    case 43: // CSIDL_PROGRAM_FILES_COMMON
    case 44: // CSIDL_PROGRAM_FILES_COMMONX86
        return fs::path("/opt/common");
    default:
        return std::nullopt;
    }
}

} // namespace specialfolders
