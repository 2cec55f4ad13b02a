#include "support/CopyBench.h"

#include "support/MediaFiles.h"
#include "support/SyscallCount.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace copybench {

namespace {

// Real media files of about the size asked for, each size made once by
// FFmpeg into a stock folder and copied from there.
class MediaStock
{
public:
    explicit MediaStock(fs::path folder) : m_folder(std::move(folder)) { fs::create_directories(m_folder); }
    ~MediaStock()
    {
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }
    MediaStock(const MediaStock&) = delete;
    MediaStock& operator=(const MediaStock&) = delete;

    // A file of extension ext (mp4, mp3, jpg) of about bytes at to; false when FFmpeg fails.
    bool copyTo(const fs::path& to, const std::string& ext, int64_t bytes)
    {
        const fs::path made = m_folder / (std::to_string(bytes) + "." + ext);
        if (!fs::exists(made) && !make(made, ext, bytes)) {
            std::fprintf(stderr, "ffmpeg could not make %s\n", made.c_str());
            return false;
        }
        return fs::copy_file(made, to);
    }

private:
    static bool make(const fs::path& file, const std::string& ext, int64_t bytes)
    {
        const std::string bound = std::to_string(bytes);
        if (ext == "mp4") {
            // MPEG-4 of noise at 10 frames a second, about 2.5 MB a second:
            // cut where the file reaches the size, its index written after.
            return testsupport::makeVideo(
                file, 640, 480, 2.0 + bytes / 1e6,
                {"-vf", "noise=alls=100:allf=t+u", "-c:v", "mpeg4", "-q:v", "2", "-fs", bound});
        }
        if (ext == "mp3") // 160 kbit/s, the most MP3 has at the tone's 22,050 Hz
            return testsupport::makeAudio(file, 2.0 + bytes * 8 / 160000.0,
                                          {"-c:a", "libmp3lame", "-b:a", "160k", "-fs", bound});
        // A JPEG of noise at quality 2 takes about 1.57 bytes a pixel.
        const int side = std::max(16, static_cast<int>(std::sqrt(bytes / 1.57)) & ~1);
        return testsupport::makePicture(file, side, side, {"-vf", "noise=alls=100:allf=u", "-q:v", "2"});
    }

    fs::path m_folder;
};

} // namespace

int64_t makeMixedFolder(const fs::path& folder, int64_t totalMiB)
{
    fs::create_directories(folder);
    MediaStock stock(folder.string() + ".stock");
    int64_t made = 0;
    const int64_t target = totalMiB << 20;
    for (unsigned n = 0; made < target; ++n) {
        int64_t size;
        std::string name, ext;
        if (made < target / 2)
            size = 48 << 20, name = "video", ext = "mp4";
        else if (made < target * 3 / 4)
            size = 4 << 20, name = "song", ext = "mp3";
        else // 16-256 KiB in steps of 8 KiB
            size = (16 + (n * 7919 % 241) / 8 * 8) << 10, name = "photo", ext = "jpg";
        const fs::path file = folder / (name + std::to_string(n) + "." + ext);
        if (!stock.copyTo(file, ext, size))
            return 0;
        made += static_cast<int64_t>(fs::file_size(file));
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

double runCp(const fs::path& from, const fs::path& to, CpFlush flush, long long* syscalls)
{
    settle(to.parent_path());
    const auto start = std::chrono::steady_clock::now();
    const std::string a = from.string(), b = to.string();
    const long long calls = benchfigures::countedRun({"cp", "-r", a.c_str(), b.c_str()});
    if (calls == -2)
        return -1;
    if (syscalls)
        *syscalls = calls;
    if (flush == CpFlush::EachFile)
        flushFiles(to);
    else
        settle(to);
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
