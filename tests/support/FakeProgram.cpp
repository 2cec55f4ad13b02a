// A stand-in program for tests. Appends one line with its arguments (argv[0]
// first, separated by tabs) to the file named by TESSARIN_FAKE_TRACE, then
// exits with the code N of an argument "--exit=N" (0 without one).
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

int main(int argc, char** argv)
{
    std::string line;
    int code = 0;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (i > 0)
            line += '\t';
        line += arg;
        if (i > 0 && arg.substr(0, 7) == "--exit=")
            code = std::atoi(argv[i] + 7);
    }
    line += '\n';
    if (const char* trace = std::getenv("TESSARIN_FAKE_TRACE"); trace && *trace) {
        const int fd = open(trace, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd >= 0) {
            [[maybe_unused]] auto written = write(fd, line.data(), line.size());
            close(fd);
        }
    }
    return code;
}
