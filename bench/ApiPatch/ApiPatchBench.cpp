// Patching a 200 MB file with ApiPatch against copying it with cp.
// Target: the patch takes at most twice as long as the copy.
#include "ApiRenameTable.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kFileSize = 200u << 20;
constexpr int kRounds = 5;

int run(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (failed || waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(1);
    }
    return 0;
}

double secondsOf(const std::vector<std::string>& args)
{
    const auto start = std::chrono::steady_clock::now();
    run(args);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Random bytes with one of the nine names every 64 KiB.
void makeSample(const fs::path& path)
{
    std::mt19937_64 random(7);
    std::string contents(kFileSize, '\0');
    for (std::size_t i = 0; i + 8 <= contents.size(); i += 8) {
        const std::uint64_t word = random();
        std::copy_n(reinterpret_cast<const char*>(&word), 8, contents.data() + i);
    }
    const ApiRenameTable& table = apiRenameTable();
    std::size_t record = 0;
    for (std::size_t offset = 1000; offset + kApiNameFieldSize < contents.size(); offset += 64 * 1024) {
        const std::string_view name = table[record++ % table.size()].oldText();
        contents.replace(offset, name.size(), name);
    }
    std::ofstream(path, std::ios::binary).write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

} // namespace

int main()
{
    const char* tmp = std::getenv("TMPDIR");
    const fs::path dir = fs::path(tmp && *tmp ? tmp : "/tmp") / ("apipatch-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path sample = dir / "sample.dll";
    const fs::path copy = dir / "copy.dll";
    const fs::path work = dir / "work.dll";
    const std::string apiPatch = fs::path(TESSARIN_BIN_DIR) / "ApiPatch";
    makeSample(sample);

    double copyBest = 1e9;
    double patchBest = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        fs::remove(copy);
        copyBest = std::min(copyBest, secondsOf({"/bin/cp", sample, copy}));
        fs::copy_file(sample, work, fs::copy_options::overwrite_existing);
        patchBest = std::min(patchBest, secondsOf({apiPatch, work}));
    }
    fs::remove_all(dir);

    const double ratio = patchBest / copyBest;
    std::printf("ApiPatch on %zu MB: cp %.3f s, ApiPatch %.3f s, ratio %.2f (target <= 2.00): %s\n", kFileSize >> 20,
                copyBest, patchBest, ratio, ratio <= 2.0 ? "met" : "MISSED");
    return 0;
}
