// downloader.exe: the Apple-driver installer started by the driver page. It
// connects to the progress socket, reports its phases as "Phase:NN" messages
// and exits with 0 when the driver is installed.
//
// Settings through the environment:
//   TESSARIN_DOWNLOADER_MESSAGES  messages to send, one per line (default:
//                                 the phases in steps of 25)
//   TESSARIN_DOWNLOADER_EXIT      exit code (default 0)
//   TESSARIN_DOWNLOADER_PIDFILE   file that receives the process id
//   TESSARIN_DOWNLOADER_HOLD      "1": after the messages, wait until killed

#include "../InstallProgressPath.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> messages()
{
    std::vector<std::string> list;
    const char* text = std::getenv("TESSARIN_DOWNLOADER_MESSAGES");
    if (!text) {
        for (const char* phase : {"Downloading", "Uncompressing", "Installing"})
            for (int percent = 0; percent <= 100; percent += 25)
                list.push_back(std::string(phase) + ":" + std::to_string(percent));
        return list;
    }
    std::string all(text);
    std::size_t start = 0;
    while (start <= all.size()) {
        const std::size_t end = all.find('\n', start);
        std::string line = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty())
            list.push_back(line);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return list;
}

int connectChannel()
{
    const std::string path = installProgressSocketPath();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

int main()
{
    if (const char* pidFile = std::getenv("TESSARIN_DOWNLOADER_PIDFILE")) {
        if (FILE* out = std::fopen(pidFile, "w")) {
            std::fprintf(out, "%d\n", static_cast<int>(::getpid()));
            std::fclose(out);
        }
    }
    const int channel = connectChannel();
    if (channel >= 0)
        for (const std::string& message : messages())
            ::send(channel, message.data(), message.size(), MSG_NOSIGNAL);
    const char* hold = std::getenv("TESSARIN_DOWNLOADER_HOLD");
    while (hold && std::strcmp(hold, "1") == 0)
        ::pause();
    if (channel >= 0)
        ::close(channel);
    const char* code = std::getenv("TESSARIN_DOWNLOADER_EXIT");
    return code ? std::atoi(code) : 0;
}
