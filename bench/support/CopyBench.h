#pragma once

// Benchmarks against cp -r: a folder of mixed files to copy, cp -r itself,
// and the flushing that makes both sides of a comparison pay for writing
// their own files to the disk, and only those.

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace copybench {

// Fills a folder with about totalMiB of real media files made by FFmpeg, of
// noise that no codec shrinks: a few large MPEG-4 videos (about 48 MiB)
// make half the bytes, MP3 songs (about 4 MiB) a quarter, many small JPEG
// photos (about 16-256 KiB) the rest. Files of one size share their bytes:
// each is made once and copied. On the disk when it returns. The bytes made;
// 0 when FFmpeg fails (the reason on stderr).
int64_t makeMixedFolder(const std::filesystem::path& folder, int64_t totalMiB);

// Flushes every file below folder to the disk: what a side wrote, and only that.
void flushFiles(const std::filesystem::path& folder);

// The bytes of the regular files below folder.
int64_t bytesBelow(const std::filesystem::path& folder);

// Before a side starts, outside its time: what earlier steps left to write
// (their folders, the metadata of their files) reaches the disk, so that no
// side pays for another.
void settle(const std::filesystem::path& folder);

// How cp's files reach the disk: an fdatasync of each file it wrote, one
// after the other, or one syncfs of the file system afterwards (the fast way
// to get the same files durably onto the disk).
enum class CpFlush
{
    EachFile,
    OneSyncfs,
};

// cp -r from to, with its files flushed: the seconds it took; -1 when cp
// cannot be started. The file system of to's folder settles first.
// syscalls, when given, receives the system calls of cp itself (-1 when
// they cannot be counted, SyscallCount.h).
double runCp(const std::filesystem::path& from, const std::filesystem::path& to, CpFlush flush = CpFlush::EachFile,
             long long* syscalls = nullptr);

// One round: the sides run twice, first in the order given turned by round
// (round 1 starts with the second side, ...), then in the reverse of that,
// so that over the rounds every side runs in every place (after a warm page
// cache, a settled disk, between the others). Each side's results of the two
// runs, in the order given.
template <typename Result>
std::vector<std::array<Result, 2>> runBothOrders(const std::vector<std::function<Result()>>& sides, int round = 0)
{
    const std::size_t n = sides.size();
    std::vector<std::array<Result, 2>> results(n);
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = (k + static_cast<std::size_t>(round)) % n;
        results[i][0] = sides[i]();
    }
    for (std::size_t k = n; k-- > 0;) {
        const std::size_t i = (k + static_cast<std::size_t>(round)) % n;
        results[i][1] = sides[i]();
    }
    return results;
}

// The paired figure of a round: the geometric mean of the ratios a / b of its two runs.
inline double pairedRatio(const std::array<double, 2>& a, const std::array<double, 2>& b)
{
    return std::sqrt((a[0] / b[0]) * (a[1] / b[1]));
}

// "min / median / max" of the values.
std::string spread(std::vector<double> values);

} // namespace copybench
