#include "ConversionRoom.h"

#include <algorithm>
#include <sys/statvfs.h>

namespace {

// A conversion leaves this share of the folder's file system free for the
// other programs that write there (a twentieth), and never more than
// KeptAtMost: the temporary folder is shared, and a full one fails them too.
constexpr int64_t KeptShare = 20;
constexpr int64_t KeptAtMost = int64_t(256) << 20;

} // namespace

ConversionBound conversionBound(int64_t callerBytes, int folderFd)
{
    struct statvfs fileSystem = {};
    if (::fstatvfs(folderFd, &fileSystem) != 0)
        return {callerBytes, false};
    const auto unit = static_cast<int64_t>(fileSystem.f_frsize);
    const int64_t free = static_cast<int64_t>(fileSystem.f_bavail) * unit;
    const int64_t kept = std::min(static_cast<int64_t>(fileSystem.f_blocks) * unit / KeptShare, KeptAtMost);
    const int64_t room = std::max<int64_t>(free - kept, 0);
    if (callerBytes >= 0 && callerBytes <= room)
        return {callerBytes, false};
    return {room, true};
}
