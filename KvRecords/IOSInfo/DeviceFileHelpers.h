#pragma once

// Files moved through the device interface: copies between two devices (or
// within one), and whole files read and written. Results are 0 or a status
// (place << 16) | kind, with the kinds 1 missing or not made, 2 missing
// argument, 4 open failed, 6 incomplete, 0xB write failed, 0x11 stopped.
// A copy or write that fails removes what it had written, so nothing partial
// is left that looks complete.

#include "DeviceUtil/DeviceFile.h"
#include "TaskProgress.h"

#include <cstdint>
#include <string>
#include <vector>

enum DeviceFileStatus : uint32_t
{
    CopySourceMissing = 0x4040002,
    CopyTargetMissing = 0x4050002,
    CopyOntoItself = 0x4060002,
    CopySourceOpenFailed = 0x4080004,
    CopyTargetOpenFailed = 0x40B0004,
    CopyWriteFailed = 0x419000B,
    CopyShortWrite = 0x41A000B,
    CopyStopped = 0x41E0011,
    CopyIncomplete = 0x4220006,

    FolderCopySourceDeviceMissing = 0x4350002,
    FolderCopySourceMissing = 0x4360002,
    FolderCopyTargetDeviceMissing = 0x4370002,
    FolderCopyTargetMissing = 0x4380002,
    FolderCopyTargetNotMade = 0x43A0001,
    FolderCopyStopped = 0x44E0011,

    ReadArgumentMissing = 0x45F0002,
    ReadItemMissing = 0x4640001,
    ReadTooLarge = 0x4660001,
    ReadOpenFailed = 0x46B0004,
    ReadFailed = 0x4720006,

    WriteArgumentMissing = 0x4820002,
    WriteOpenFailed = 0x4860004,
    WriteFailed = 0x495000B,
    WriteShort = 0x496000B,
    WriteTextArgumentMissing = 0x4A40002,
};

// Largest file readDeviceFile takes.
constexpr uint64_t MaxDeviceFileRead = 50u << 20;
// Bytes moved per read or write.
constexpr uint32_t DeviceFileChunk = 1u << 20;

// Size of the file (or first wildcard match) on the local disk; 0 when none.
uint64_t fileSize(const std::wstring& path);

// Copies one file in chunks, adding each chunk to the block's done bytes and
// stopping when the block no longer runs. An empty file copies as an empty
// file. The target is created or emptied first.
uint32_t copyDeviceFile(IKvDevice* source, const std::wstring& sourcePath, IKvDevice* target,
                        const std::wstring& targetPath, TaskProgressBlock* block);

// Copies a folder tree (linked folders are not entered). A file that fails
// does not stop the others; the result is then the first failure.
uint32_t copyDeviceFolder(IKvDevice* source, const std::wstring& sourceFolder, IKvDevice* target,
                          const std::wstring& targetFolder, TaskProgressBlock* block);

// A whole file of at most MaxDeviceFileRead bytes (an empty file gives 0 and no bytes).
uint32_t readDeviceFile(IKvDevice* device, const std::wstring& path, std::vector<uint8_t>& bytes);

// Writes the bytes as the whole file; no bytes make an empty file.
uint32_t writeDeviceFile(IKvDevice* device, const std::wstring& path, const std::vector<uint8_t>& bytes);
uint32_t writeDeviceFileText(IKvDevice* device, const std::wstring& path, const std::string& text);
