// Helper process for the log tests.
//   kvlog_writer write <lines> <threads>   each thread logs "<pid> <tid> <n>" lines
//   kvlog_writer hold <marker-file>        logs a line, then holds the main log's lock,
//                                          creates the marker and sleeps
#include "KvLog.h"
#include "NamedLock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

static int writeLines(int lines, int threads)
{
    std::vector<std::thread> workers;
    std::vector<int> failures(static_cast<std::size_t>(threads), 0);
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([t, lines, &failures] {
            for (int n = 0; n < lines; ++n) {
                std::string text = std::to_string(getpid()) + " " + std::to_string(gettid()) + " " + std::to_string(n);
                std::u16string wide(text.begin(), text.end());
                if (TSLog(wide.c_str()) != 1)
                    ++failures[static_cast<std::size_t>(t)];
            }
        });
    }
    for (auto& w : workers)
        w.join();
    for (int f : failures)
        if (f)
            return 1;
    return 0;
}

int main(int argc, char** argv)
{
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "write" && argc == 4)
        return writeLines(std::atoi(argv[2]), std::atoi(argv[3]));
    if (mode == "hold" && argc == 3) {
        if (TSLog(u"holder") != 1)
            return 1;
        // Writers of all processes meet on a lock of the log file itself.
        const std::string log = kvplatform::tempFolder() + "/Tessarin/Log/KvTS.log";
        const int fd = ::open(log.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
            return 1;
        std::ofstream(argv[2]) << "locked";
        std::this_thread::sleep_for(std::chrono::seconds(60));
        return 0;
    }
    std::fprintf(stderr, "usage: kvlog_writer write <lines> <threads> | hold <marker>\n");
    return 2;
}
