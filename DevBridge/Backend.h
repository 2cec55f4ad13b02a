#pragma once

// The inner interface between the library's logic (ids, attributes,
// transfers, events) and the storage of one kind of device. The folder
// backend is the only one; a backend for real hardware implements the same.

#include "FileStamp.h"
#include "IniFile.h"
#include "Record.h"
#include "Status.h"
#include "UniqueFd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace devbridge {

using kvplatform::UniqueFd;

// A device the backend can see.
struct DevicePresence
{
    std::string key; // stable name of the device within the backend
    bool connected = false; // plugged in (a disconnected device is not offered)
    int32_t wantedIndex = 0; // index the device asks for; 0 = any
};

// A file being written to the device: it is invisible until commit().
class PayloadWriter
{
public:
    virtual ~PayloadWriter() = default;
    virtual int fd() const = 0;
    // Makes the file visible under a unique name based on the suggested one;
    // name receives its path relative to the category folder. Until a table
    // that lists it is written, the file is removed at the next open.
    virtual Failure commit(std::string& name) = 0;
};

// The storage of one device.
class DeviceStorage
{
public:
    virtual ~DeviceStorage() = default;

    virtual const std::string& key() const = 0;
    // Where a category's table lives, for log lines ("phone/Contacts/items.tsv").
    virtual std::string tableName(int type) const = 0;

    // Facts without a [Device] section are refused (CodeReadFailed).
    virtual Failure readFacts(IniDocument& facts, std::vector<std::string>& problems) const = 0;
    virtual Failure writeFacts(const IniDocument& facts) = 0;

    // A missing table reads as an empty category; one that exists but cannot
    // be read fails. stamp receives the version read.
    virtual Failure readTable(int type, TableReadResult& table, FileStamp& stamp) const = 0;
    // Replaces the table in one step. keepOld: the table it replaces stays
    // beside it under a new name, given in keptAs. stamp receives the version written.
    virtual Failure writeTable(int type, const std::vector<const Record*>& records, bool keepOld, std::string& keptAs,
                               FileStamp& stamp) = 0;
    virtual FileStamp tableStamp(int type) const = 0;

    // Only regular files inside the category folder.
    virtual Failure openPayload(int type, const std::string& file, UniqueFd& fd) const = 0;
    virtual Failure createPayload(int type, const std::string& suggestedName,
                                  std::unique_ptr<PayloadWriter>& writer) = 0;
    // Marks files that the next table write decides on: kept when it lists
    // them, removed at the next open otherwise (files about to be deleted).
    virtual void notePendingFiles(int type, const std::vector<std::string>& files) = 0;
    virtual Failure removePayload(int type, const std::string& file) = 0;
    // Bytes that may still be written to the medium itself.
    virtual int64_t mediumFreeBytes() const = 0;
    // Whether the device plugged in can still be reached where it was (a
    // folder device: the folder it was opened on still stands at its path,
    // with its facts file naming the same serial number). Every read and
    // write reaches that device or none: once another stands at its place,
    // they fail with CodeDeviceGone.
    virtual bool present() const = 0;

    // One writer at a time across processes. lockWriters waits while
    // keepWaiting answers true (CodeBusy when it gives up).
    virtual Failure lockWriters(const std::function<bool()>& keepWaiting) = 0;
    virtual bool tryLockWriters() = 0;
    virtual void unlockWriters() = 0;
    // Under the writer lock: removes what interrupted writes left (partial
    // files, files that no table lists); returns how many files went.
    virtual int removeLeftovers() = 0;
};

class DeviceBackend
{
public:
    virtual ~DeviceBackend() = default;
    // Looks at the devices; problems of a device are logged once, not at every look.
    virtual std::vector<DevicePresence> scan() = 0;
    virtual std::unique_ptr<DeviceStorage> open(const std::string& key) const = 0;
};

} // namespace devbridge
