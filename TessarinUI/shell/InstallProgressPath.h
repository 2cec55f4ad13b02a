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
    if (const char* caller = std::getenv("PKEXEC_UID"); caller && *caller)
        return "/run/user/" + std::string(caller) + "/installProgress";
    return "/tmp/installProgress-" + std::to_string(::getuid());
}
