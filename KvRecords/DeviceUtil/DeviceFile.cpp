/*
 * Builds whole-tree operations out of a device's single-item calls, and wraps one open item so
 * that it is closed before its device is released. The tree functions ask the device what a path
 * is, walk its entries through forEachItem and call themselves for subfolders. They keep no state
 * of their own; only the object counter lives on between calls.
 */
#include "DeviceUtil/DeviceFile.h"

#include "DeviceUtil/LocalDevice.h"
#include "RecordLog.h"
#include "WideText.h"

#include <algorithm>
#include <cerrno>

namespace {

constexpr const wchar_t* Source = L"DeviceUtil/DeviceFile";

bool usablePath(IKvDevice* device, const std::wstring& path)
{
    return device && !path.empty() && path.size() <= MaxDevicePath;
}

} // namespace

int32_t nextObjectId()
{
    // The add returns the old value, so the first call gets 1000 and hands out 1001. Relaxed order
    // is enough: the atomic add alone keeps the numbers distinct, and no other data is published
    // through it.
    static std::atomic<int32_t> counter{1000};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

std::wstring KvFileInfo::nameText() const
{
    return widetext::toWide(std::u16string_view(name, widetext::u16len(name, std::size(name))));
}

std::wstring trimTrailingSlash(const std::wstring& path)
{
    if (!path.empty() && path.back() == L'/')
        return path.substr(0, path.size() - 1);
    return path;
}

bool createDirectories(IKvDevice* device, const std::wstring& path)
{
    if (!usablePath(device, path))
        return false;
    const std::wstring folder = trimTrailingSlash(path);
    // Existing folders fail to be made again; only the end result counts.
    for (std::size_t end = 1; end <= folder.size(); ++end) {
        // A prefix is made where a name ends, so a doubled slash causes no extra call: "/a//b"
        // makes "/a" and then "/a//b". Parents must come first because MakeDir makes one level.
        if ((end == folder.size() || folder[end] == L'/') && folder[end - 1] != L'/')
            device->MakeDir(folder.substr(0, end));
    }
    KvFileInfo info{};
    return device->GetItemInfo(folder.empty() ? path : folder, info) && info.isFolder();
}

bool deleteTree(IKvDevice* device, const std::wstring& path)
{
    if (!usablePath(device, path))
        return false;
    const std::wstring target = trimTrailingSlash(path);
    if (target.empty())
        return false;
    KvFileInfo info{};
    if (!device->GetItemInfo(target, info))
        return true;
    // A link to a folder also reports isFolder, so without the link test the walk would empty the
    // folder it points to.
    if (!info.isFolder() || info.isLink())
        return device->DeleteItem(target);
    bool ok = true;
    forEachItem(device, target, info, [&](const KvFileInfo& entry, const std::wstring& child) {
        // The old ok stands last so that the delete still runs after an earlier failure.
        ok = (entry.isFolder() && !entry.isLink() ? deleteTree(device, child) : device->DeleteItem(child)) && ok;
        return true;
    });
    return device->RemoveDir(target) && ok;
}

bool deleteTreeExcept(IKvDevice* device, const std::wstring& folder, const std::vector<std::wstring>& keep)
{
    if (!usablePath(device, folder))
        return false;
    const std::wstring target = trimTrailingSlash(folder);
    KvFileInfo info{};
    if (!device->GetItemInfo(target, info) || !info.isFolder())
        return false;
    bool ok = true;
    forEachItem(device, target, info, [&](const KvFileInfo& entry, const std::wstring& child) {
        // Subfolders go whole, whatever keep says; files and links, even links to folders, are
        // spared on an exact name match.
        if (entry.isFolder() && !entry.isLink())
            ok = deleteTree(device, child) && ok;
        else if (std::find(keep.begin(), keep.end(), entry.nameText()) == keep.end())
            ok = device->DeleteItem(child) && ok;
        return true;
    });
    return ok;
}

uint64_t treeSize(IKvDevice* device, const std::wstring& path)
{
    if (!usablePath(device, path))
        return 0;
    const std::wstring target = trimTrailingSlash(path);
    KvFileInfo info{};
    uint64_t total = 0;
    const bool folder = forEachItem(device, target, info, [&](const KvFileInfo& entry, const std::wstring& child) {
        if (!entry.isFolder())
            total += entry.size;
        else if (!entry.isLink())
            total += treeSize(device, child);
        return true;
    });
    // After a walk info holds the last entry, so folder is tested first. Without a walk, a missing
    // path leaves info cleared, which reads as a folder and gives the total of 0.
    return folder || info.isFolder() ? total : info.size;
}

int64_t fileTimeToTime(const timespec& time)
{
    return static_cast<int64_t>(time.tv_sec);
}

KvFileHandle::KvFileHandle(IKvDevice* device) : m_device(device)
{
    if (m_device)
        m_device->AddRef();
    else
        m_device = new CKvLocalDevice; // its one reference is ours
}

KvFileHandle::~KvFileHandle()
{
    // The close must precede Release, which may destroy the device the item belongs to.
    close();
    m_device->Release();
}

bool KvFileHandle::open(const std::wstring& path, int mode)
{
    close();
    if (path.empty()) {
        kvrecords::logCheckFailure(Source, __LINE__, 0);
        return false;
    }
    m_item = m_device->OpenItem(path, mode);
    if (!isOpen()) {
        m_item = 0;
        kvrecords::logCheckFailure(Source, __LINE__, 0);
        return false;
    }
    return true;
}

bool KvFileHandle::read(void* buffer, uint32_t bytes, uint32_t& done)
{
    done = 0;
    if (!isOpen()) {
        kvrecords::logCheckFailure(Source, __LINE__, 0);
        return false;
    }
    return m_device->ReadItem(m_item, buffer, bytes, done);
}

bool KvFileHandle::write(const void* buffer, uint32_t bytes, uint32_t& done)
{
    done = 0;
    if (!isOpen()) {
        kvrecords::logCheckFailure(Source, __LINE__, 0);
        return false;
    }
    return m_device->WriteItem(m_item, buffer, bytes, done);
}

void KvFileHandle::close()
{
    if (isOpen())
        m_device->CloseItem(m_item);
    // Zero makes a second close, from open or the destructor, do nothing.
    m_item = 0;
}
