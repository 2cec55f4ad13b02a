/*
 * Moves file contents through devices in chunks of at most 1 MiB, with a KvFileHandle for each
 * open item. A folder copy makes its target folder, hands files to copyDeviceFile and calls itself
 * for subfolders, while both whole-file writers share one loop. The progress block links a copy to
 * its task: written bytes are added to it, and it is asked whether to go on. Failure statuses pass
 * through fail, which logs and returns them.
 */
#include "IOSInfo/DeviceFileHelpers.h"

#include "DeviceUtil/LocalDevice.h"
#include "IOSInfo/TaskProgressHelpers.h"
#include "RecordLog.h"

#include <algorithm>
#include <memory>

namespace {

constexpr const wchar_t* Source = L"IOSInfo/DeviceFileHelpers";

uint32_t fail(uint32_t status)
{
    // The upper half is logged as the place: 0x40B0004 gives 0x40B, which is 1035, beside the
    // whole status.
    kvrecords::logCheckFailure(Source, status >> 16, status);
    return status;
}

// Writes size bytes as the whole file at path; removes the file again when
// the write fails.
uint32_t writeWholeFile(IKvDevice* device, const std::wstring& path, const uint8_t* data, std::size_t size)
{
    KvFileHandle file(device);
    if (!file.open(path, OpenForWrite))
        return fail(WriteOpenFailed);
    uint32_t status = 0;
    for (std::size_t offset = 0; offset < size && !status;) {
        // For 2.5 MiB the chunks are 1 MiB, 1 MiB and 0.5 MiB. With size 0 the loop never runs,
        // and the open alone leaves an empty file.
        const auto chunk = static_cast<uint32_t>(std::min<std::size_t>(DeviceFileChunk, size - offset));
        uint32_t done = 0;
        if (!file.write(data + offset, chunk, done))
            status = WriteFailed;
        else if (done < chunk)
            status = WriteShort;
        offset += done;
    }
    if (status) {
        file.close();
        device->DeleteItem(path);
        return fail(status);
    }
    return 0;
}

} // namespace

uint64_t fileSize(const std::wstring& path)
{
    CKvLocalDevice local;
    KvFileInfo info{};
    // A folder gives 0 as well, so 0 does not tell an empty file from no file.
    return local.GetItemInfo(path, info) && !info.isFolder() ? info.size : 0;
}

uint32_t copyDeviceFile(IKvDevice* source, const std::wstring& sourcePath, IKvDevice* target,
                        const std::wstring& targetPath, TaskProgressBlock* block)
{
    if (!source || sourcePath.empty())
        return fail(CopySourceMissing);
    if (!target || targetPath.empty())
        return fail(CopyTargetMissing);
    // Opening the target empties it: a copy onto its own source would lose it.
    if (source == target && trimTrailingSlash(sourcePath) == trimTrailingSlash(targetPath))
        return fail(CopyOntoItself);

    // The source is opened first, so one that cannot be opened leaves the target untouched.
    KvFileHandle from(source);
    if (!from.open(sourcePath, OpenForRead))
        return fail(CopySourceOpenFailed);
    KvFileHandle to(target);
    if (!to.open(targetPath, OpenForWrite))
        return fail(CopyTargetOpenFailed);

    const auto buffer = std::make_unique<uint8_t[]>(DeviceFileChunk);
    uint64_t read = 0;
    uint64_t written = 0;
    uint32_t status = 0;
    while (!status) {
        uint32_t got = 0;
        if (!from.read(buffer.get(), DeviceFileChunk, got)) {
            status = CopyIncomplete;
            break;
        }
        if (got == 0)
            break;
        read += got;
        uint32_t put = 0;
        const bool ok = to.write(buffer.get(), got, put);
        written += put;
        addProgressDone(block, put);
        // A write error takes precedence over a stop. The stop is asked about after each chunk,
        // even the last, so a task stopped then still loses a target whose bytes have all arrived.
        if (!ok)
            status = CopyWriteFailed;
        else if (put < got)
            status = CopyShortWrite;
        else if (!isTaskRunning(block))
            status = CopyStopped;
    }
    if (!status && read != written)
        status = CopyIncomplete;
    if (status) {
        to.close();
        target->DeleteItem(targetPath);
        return fail(status);
    }
    return 0;
}

uint32_t copyDeviceFolder(IKvDevice* source, const std::wstring& sourceFolder, IKvDevice* target,
                          const std::wstring& targetFolder, TaskProgressBlock* block)
{
    if (!source)
        return fail(FolderCopySourceDeviceMissing);
    if (sourceFolder.empty())
        return fail(FolderCopySourceMissing);
    if (!target)
        return fail(FolderCopyTargetDeviceMissing);
    if (targetFolder.empty())
        return fail(FolderCopyTargetMissing);
    const std::wstring to = trimTrailingSlash(targetFolder);
    if (!createDirectories(target, to))
        return fail(FolderCopyTargetNotMade);

    uint32_t first = 0;
    KvFileInfo info{};
    forEachItem(source, trimTrailingSlash(sourceFolder), info, [&](const KvFileInfo& entry, const std::wstring& from) {
        if (!isTaskRunning(block)) {
            first = fail(FolderCopyStopped);
            return false;
        }
        const std::wstring copy = to + L"/" + entry.nameText();
        uint32_t status = 0;
        // A linked folder matches neither branch and keeps status 0, so skipping it does not count
        // as a failure.
        if (!entry.isFolder())
            status = copyDeviceFile(source, from, target, copy, block);
        else if (!entry.isLink())
            status = copyDeviceFolder(source, from, target, copy, block);
        if (!first)
            first = status;
        // A stop inside a nested call ends this level too; after any other failure the next entry
        // is still tried.
        return status != CopyStopped && status != FolderCopyStopped;
    });
    return first;
}

uint32_t readDeviceFile(IKvDevice* device, const std::wstring& path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    if (!device || path.empty())
        return fail(ReadArgumentMissing);
    KvFileInfo info{};
    if (!device->GetItemInfo(path, info))
        return fail(ReadItemMissing);
    // Checked before the resize, so that the reported size cannot cause a larger allocation:
    // 52428800 bytes pass, one more is refused.
    if (info.size > MaxDeviceFileRead)
        return fail(ReadTooLarge);
    KvFileHandle file(device);
    if (!file.open(path, OpenForRead))
        return fail(ReadOpenFailed);
    bytes.resize(info.size);
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        uint32_t got = 0;
        const auto want = static_cast<uint32_t>(std::min<std::size_t>(DeviceFileChunk, bytes.size() - filled));
        // Short reads are joined until the reported size is reached. A file that has shrunk gives
        // got 0 and fails below; one that has grown is read only up to that size.
        if (!file.read(bytes.data() + filled, want, got) || got == 0)
            break;
        filled += got;
    }
    if (filled < bytes.size()) {
        bytes.clear();
        return fail(ReadFailed);
    }
    return 0;
}

uint32_t writeDeviceFile(IKvDevice* device, const std::wstring& path, const std::vector<uint8_t>& bytes)
{
    if (!device || path.empty())
        return fail(WriteArgumentMissing);
    return writeWholeFile(device, path, bytes.data(), bytes.size());
}

uint32_t writeDeviceFileText(IKvDevice* device, const std::wstring& path, const std::string& text)
{
    if (!device || path.empty())
        return fail(WriteTextArgumentMissing);
    // The length comes from size(), so zeros inside the text are written too and no terminator is
    // added.
    return writeWholeFile(device, path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}
