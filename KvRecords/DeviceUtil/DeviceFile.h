#pragma once

// The device interface of the record helpers: a file system reached through
// reference-counted objects (IKvRef -> CKvStatus -> IKvObject -> IKvDevice),
// the item record of its listings, an open-item guard and the tree helpers
// that work through any device.
//
// Paths are wide texts in the device's own form; "/" separates folders.

#include "KvID.h"
#include "KvRef.h"
#include "KvVarValue.h"

#include <atomic>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// The next number of the process-wide object counter: 1001 for the first
// object, never reset. Every IKvObject and every export record takes one.
int32_t nextObjectId();

// A word of status bits over a reference-counted base. Nothing in the program
// gives the bits a meaning yet.
template <typename Base>
class CKvStatus : public Base
{
public:
    void resetStatus() { m_status = 0; }
    // Any of bits 0-2.
    bool hasLowStatusBits() const { return (m_status & 0x7u) != 0; }
    bool testStatusBit(unsigned bit) const { return bit < 32 && ((m_status >> bit) & 1u) != 0; }
    void setStatusBits(uint32_t mask) { m_status |= mask; }
    // Returns the new status.
    uint32_t clearStatusBits(uint32_t mask) { return m_status &= ~mask; }
    uint32_t getStatus() const { return m_status; }

private:
    std::atomic<uint32_t> m_status{0};
};

// An object with an automatic one-segment id.
class IKvObject : public CKvStatus<IKvRef>
{
public:
    IKvObject() : m_objectId(nextObjectId()) { }

    const CKvID& objectId() const { return m_objectId; }
    virtual int getType() const { return -1; }
    virtual bool isValid() const { return false; }
    virtual CKvVarValue getAttribute(const std::wstring& key) const = 0;

private:
    CKvID m_objectId;
};

// One entry of a listing, or the description of one path.
struct KvFileInfo
{
    enum Kind : int32_t
    {
        Folder = 0,
        File = 2
    };
    enum Flag : int32_t
    {
        SymbolicLink = 1
    };

    char16_t name[260]; // the entry's own name, zero-terminated UTF-16
    uint64_t size; // bytes
    int64_t creationTime; // seconds since 1970-01-01 UTC
    int64_t lastWriteTime;
    int32_t kind;
    int32_t flags; // SymbolicLink: the entry is a link (kind tells what it points to)

    void clear() { *this = KvFileInfo{}; }
    std::wstring nameText() const;
    bool isFolder() const { return kind == Folder; }
    bool isLink() const { return (flags & SymbolicLink) != 0; }
};

// Handles of searches and open items; 0 and -1 are never valid.
using KvHandle = int64_t;
constexpr bool isValidHandle(KvHandle handle)
{
    return handle != 0 && handle != -1;
}

// How OpenItem opens: an existing file for reading, or created (or truncated)
// for reading and writing.
enum KvOpenMode : int
{
    OpenForRead = 1,
    OpenForWrite = 2
};

class IKvDevice : public IKvObject
{
public:
    virtual int open() = 0;
    virtual void close() = 0;
    virtual int getKind() const = 0;
    virtual int getState() const = 0;
    virtual bool isConnected() const = 0;
    virtual bool isReady(int what) const = 0;

    // The first entry of a folder (never "." or ".."): a search handle to go
    // on with, or 0 when the folder is empty, missing or cannot be read. For
    // a file path it returns 0 with info describing the file.
    virtual KvHandle FindFirstItem(const std::wstring& path, KvFileInfo& info) = 0;
    // The next entry; false at the end or for an invalid handle.
    virtual bool FindNextItem(KvHandle search, KvFileInfo& info) = 0;
    virtual void FindCloseItem(KvHandle search) = 0;
    // Describes the path itself, or the first match when its last part holds
    // the wildcards "*" or "?". False when nothing matches.
    virtual bool GetItemInfo(const std::wstring& path, KvFileInfo& info) = 0;
    virtual bool IsItemExist(const std::wstring& path) = 0;

    // -1 when the item cannot be opened.
    virtual KvHandle OpenItem(const std::wstring& path, int mode) = 0;
    // One read or write; done is the number of bytes moved.
    virtual bool ReadItem(KvHandle item, void* buffer, uint32_t bytes, uint32_t& done) = 0;
    virtual bool WriteItem(KvHandle item, const void* buffer, uint32_t bytes, uint32_t& done) = 0;
    // The new position from the start; 0 when the seek fails.
    virtual int64_t SeekItem(KvHandle item, int64_t offset) = 0;
    virtual bool CloseItem(KvHandle item) = 0;

    // One folder, whose parent must exist.
    virtual bool MakeDir(const std::wstring& path) = 0;
    // One empty folder.
    virtual bool RemoveDir(const std::wstring& path) = 0;
    // One file (or link).
    virtual bool DeleteItem(const std::wstring& path) = 0;
    // Free bytes of the volume holding folder; 0 when unknown.
    virtual uint64_t GetFreeSpace(const std::wstring& folder) = 0;
    virtual int getCapacity() const = 0;
    virtual bool RenameItem(const std::wstring& from, const std::wstring& to) = 0;
    virtual int getDeviceValue() const = 0;
};

// Calls visit(entry, folder + "/" + name) for every entry of folder until it
// returns false. False when no search started: info then describes the path
// itself (a file, or an empty, missing or unreadable folder).
template <typename Visit>
bool forEachItem(IKvDevice* device, const std::wstring& folder, KvFileInfo& info, Visit&& visit)
{
    info.clear();
    const KvHandle search = device->FindFirstItem(folder, info);
    if (!isValidHandle(search))
        return false;
    do {
        if (!visit(static_cast<const KvFileInfo&>(info), folder + L"/" + info.nameText()))
            break;
    } while (device->FindNextItem(search, info));
    device->FindCloseItem(search);
    return true;
}

// The path without one final "/".
std::wstring trimTrailingSlash(const std::wstring& path);

// Longest path the tree helpers take (the Linux limit without its zero).
constexpr std::size_t MaxDevicePath = 4095;

// Makes every missing folder of path. True when path is a folder afterwards.
bool createDirectories(IKvDevice* device, const std::wstring& path);
// Deletes a file or link, or a folder with everything in it. Links are
// removed, never followed. True when nothing is left at path.
bool deleteTree(IKvDevice* device, const std::wstring& path);
// Empties folder except the files named in keep (top level only); the
// folder stays. True when everything else is gone.
bool deleteTreeExcept(IKvDevice* device, const std::wstring& folder, const std::vector<std::wstring>& keep);
// Bytes of a file, or of every file under a folder (linked folders are not
// entered). 0 for a missing path.
uint64_t treeSize(IKvDevice* device, const std::wstring& path);

// A file time of the system as seconds since 1970-01-01 UTC.
int64_t fileTimeToTime(const timespec& time);

// One open item on a device. With a null device it makes a local disk device
// of its own. Holds a reference on the device until destroyed.
class KvFileHandle
{
public:
    explicit KvFileHandle(IKvDevice* device = nullptr);
    ~KvFileHandle();
    KvFileHandle(const KvFileHandle&) = delete;
    KvFileHandle& operator=(const KvFileHandle&) = delete;

    // Closes an item already open first.
    bool open(const std::wstring& path, int mode);
    bool read(void* buffer, uint32_t bytes, uint32_t& done);
    bool write(const void* buffer, uint32_t bytes, uint32_t& done);
    void close();
    bool isOpen() const { return isValidHandle(m_item); }

private:
    IKvDevice* m_device;
    KvHandle m_item = 0;
};
