#include "support/DemoDevice.h"

#include "support/ChildProcess.h"

#include "UniqueFd.h"

#include <ctime>
#include <fcntl.h>
#include <functional>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testsupport {

namespace {

// The made devices of one build of the tool, and of one day, since the
// demo items are dated from the day they are made.
fs::path cacheFolder(const fs::path& maker)
{
    std::error_code error;
    const auto built = fs::last_write_time(maker, error).time_since_epoch().count();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char day[16];
    std::strftime(day, sizeof day, "%Y%m%d", &local);
    return testProgram("demo-devices") / (std::to_string(built) + "-" + day);
}

// The made device for the options, the copy-th asked for by this process.
std::string cacheName(const std::vector<std::string>& options, int copy)
{
    std::string text;
    for (const std::string& option : options)
        text += option + '\n';
    return std::to_string(std::hash<std::string>{}(text)) + "-" + std::to_string(copy);
}

// Makes the device under cache unless an earlier test made it; its path, or
// empty. A lock file lets one test make it while the others of its options wait.
fs::path madeDevice(const fs::path& maker, const fs::path& cache, const std::string& name,
                    const std::vector<std::string>& options)
{
    std::error_code error;
    fs::create_directories(cache, error);
    const fs::path made = cache / name;
    const kvplatform::UniqueFd lock(::open((cache / (name + ".lock")).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (!lock || ::flock(lock.get(), LOCK_EX) != 0)
        return {};
    if (fs::exists(made / "device.ini", error))
        return made;
    const fs::path partial = cache / (name + ".partial");
    fs::remove_all(partial, error);
    std::vector<std::string> arguments{partial.string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    if (runProgram(maker, arguments) != 0)
        return {};
    fs::remove_all(made, error);
    fs::rename(partial, made, error);
    return error ? fs::path() : made;
}

} // namespace

bool makeDemoDevice(const fs::path& folder, const std::vector<std::string>& options)
{
    static std::mutex mutex;
    static std::map<std::vector<std::string>, int> asked;
    int copy = 0;
    {
        std::lock_guard lock(mutex);
        copy = asked[options]++;
    }
    const fs::path maker = suiteProgram("make-demo-device");
    const fs::path made = madeDevice(maker, cacheFolder(maker), cacheName(options, copy), options);
    if (made.empty())
        return false;
    std::error_code error;
    fs::copy(made, folder, fs::copy_options::recursive, error);
    return !error;
}

} // namespace testsupport
