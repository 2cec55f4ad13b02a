#pragma once

// The installer progress channel: a Unix-domain SOCK_SEQPACKET socket (one
// progress message per packet) in the user's runtime folder. Shared by the
// program and the installer downloader.exe, which may run elevated through
// pkexec (which clears the environment but names the calling user).

#include <cstdlib>
#include <string>
#include <unistd.h>

inline std::string installProgressSocketPath()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return std::string(runtime) + "/installProgress";
    // Without the variable both sides pick the same place for the same user.
    const char* caller = std::getenv("PKEXEC_UID");
    const std::string user = caller && *caller ? std::string(caller) : std::to_string(::getuid());
    const std::string runtimeFolder = "/run/user/" + user;
    if (::access(runtimeFolder.c_str(), W_OK | X_OK) == 0) // the user's own, or any for the elevated child
        return runtimeFolder + "/installProgress";
    return "/tmp/installProgress-" + user;
}
