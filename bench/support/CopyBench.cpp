#include "support/CopyBench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace copybench {

namespace {

void writeFile(const fs::path& path, std::size_t bytes, unsigned seed)
{
    std::vector<char> block(1 << 20);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>((i * 131 + seed * 7) & 0xFF);
    std::ofstream out(path, std::ios::binary);
    while (bytes > 0) {
        const std::size_t n = std::min(bytes, block.size());
        out.write(block.data(), static_cast<std::streamsize>(n));
        bytes -= n;
    }
}

} // namespace

int64_t makeMixedFolder(const fs::path& folder, int64_t totalMiB)
{
    fs::create_directories(folder);
    int64_t made = 0;
    const int64_t target = totalMiB << 20;
    for (unsigned n = 0; made < target; ++n) {
        std::size_t size;
        std::string name;
        if (made < target / 2)
            size = 48u << 20, name = "video" + std::to_string(n) + ".mp4";
        else if (made < target * 3 / 4)
            size = 4u << 20, name = "song" + std::to_string(n) + ".mp3";
        else
            size = (16u << 10) + (n * 7919 % 241) * 1024, name = "photo" + std::to_string(n) + ".jpg";
        writeFile(folder / name, size, n);
        made += static_cast<int64_t>(size);
    }
    flushFiles(folder);
    return made;
}

void flushFiles(const fs::path& folder)
{
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file())
            continue;
        const int fd = ::open(e.path().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::fdatasync(fd);
            ::close(fd);
        }
    }
}

int64_t bytesBelow(const fs::path& folder)
{
    int64_t total = 0;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            total += static_cast<int64_t>(e.file_size());
    return total;
}

void settle(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
}

double runCp(const fs::path& from, const fs::path& to)
{
    settle(to.parent_path());
    const auto start = std::chrono::steady_clock::now();
    std::string a = from.string(), b = to.string();
    char* argv[] = {const_cast<char*>("cp"), const_cast<char*>("-r"), a.data(), b.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "cp", nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    flushFiles(to);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string spread(std::vector<double> values)
{
    if (values.empty())
        return "-";
    std::sort(values.begin(), values.end());
    char text[96];
    std::snprintf(text, sizeof text, "%.2f / %.2f / %.2f", values.front(), values[values.size() / 2], values.back());
    return text;
}

} // namespace copybench
