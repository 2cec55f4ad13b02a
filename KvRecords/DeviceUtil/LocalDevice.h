#pragma once

// CKvLocalDevice: the PC's own file system as an IKvDevice. Paths are wide
// texts turned into UTF-8; "/" separates folders, and a backslash is part of
// a name, as Linux file systems allow. It holds no state: search and item
// handles belong to the caller, who closes them.

#include "DeviceUtil/DeviceFile.h"

class CKvLocalDevice : public IKvDevice
{
public:
    CKvLocalDevice() = default;

    CKvVarValue getAttribute(const std::wstring& key) const override { return {}; }

    int open() override { return 1; }
    void close() override { }
    int getKind() const override { return 0; }
    int getState() const override { return 0; }
    bool isConnected() const override { return true; }
    bool isReady(int) const override { return true; }

    KvHandle FindFirstItem(const std::wstring& path, KvFileInfo& info) override;
    bool FindNextItem(KvHandle search, KvFileInfo& info) override;
    void FindCloseItem(KvHandle search) override;
    bool GetItemInfo(const std::wstring& path, KvFileInfo& info) override;
    bool IsItemExist(const std::wstring& path) override;

    KvHandle OpenItem(const std::wstring& path, int mode) override;
    bool ReadItem(KvHandle item, void* buffer, uint32_t bytes, uint32_t& done) override;
    bool WriteItem(KvHandle item, const void* buffer, uint32_t bytes, uint32_t& done) override;
    int64_t SeekItem(KvHandle item, int64_t offset) override;
    bool CloseItem(KvHandle item) override;

    bool MakeDir(const std::wstring& path) override;
    bool RemoveDir(const std::wstring& path) override;
    bool DeleteItem(const std::wstring& path) override;
    // Free bytes of the volume (not only those open to this user).
    uint64_t GetFreeSpace(const std::wstring& folder) override;
    int getCapacity() const override { return 0; }
    // Never replaces an existing target.
    bool RenameItem(const std::wstring& from, const std::wstring& to) override;
    int getDeviceValue() const override { return 0; }
};
