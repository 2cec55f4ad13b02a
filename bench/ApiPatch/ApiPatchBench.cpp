// Patching a 200 MB file with ApiPatch against copying it with cp.
//   apipatch_bench        (5 rounds)
// Sides, one after the other in each round, each a process of its own:
//   cp        /bin/cp of the sample to a new file
//   ApiPatch  the built ApiPatch program over a fresh copy of the sample
//             (the copy made outside the clock)
// The clock covers each process from its start to its exit (no flush to
// the disk on either side). Printed: the ratio ApiPatch / cp of each round,
// min / median / max over the rounds, the machine load, and whether the
// median meets the target: the patch takes at most twice as long as the copy.

#include "ApiRenameTable.h"

#include "support/BenchFigures.h"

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

    std::vector<double> copies, patches, ratios;
    for (int round = 0; round < kRounds; ++round) {
        fs::remove(copy);
        copies.push_back(secondsOf({"/bin/cp", sample, copy}));
        fs::copy_file(sample, work, fs::copy_options::overwrite_existing);
        patches.push_back(secondsOf({apiPatch, work}));
        ratios.push_back(patches.back() / copies.back());
        std::printf("  round %d: cp %.3f s, ApiPatch %.3f s, ratio %.2f\n", round + 1, copies.back(), patches.back(),
                    ratios.back());
    }
    fs::remove_all(dir);

    std::sort(ratios.begin(), ratios.end());
    const double ratio = benchfigures::median(ratios);
    std::printf("ApiPatch on %zu MB: cp %.3f s, ApiPatch %.3f s (medians), ratio min / median / max %.2f / %.2f / %.2f"
                " (target <= 2.00): %s; machine load %s\n",
                kFileSize >> 20, benchfigures::median(copies), benchfigures::median(patches), ratios.front(), ratio,
                ratios.back(), ratio <= 2.0 ? "met" : "MISSED", benchfigures::loadAverage().c_str());
    return 0;
}
