#pragma once

// The inner interface between the library's logic (ids, attributes,
// transfers, events) and the storage of one kind of device. The folder
// backend is the only one; a backend for real hardware implements the same.

#include "IniFile.h"
#include "Record.h"
#include "Status.h"
#include "UniqueFd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace devbridge {

// A device the backend can see.
struct DevicePresence
{
    std::string key;         // stable name of the device within the backend
    bool connected = false;  // plugged in (a disconnected device is not offered)
    int32_t wantedIndex = 0; // index the device asks for; 0 = any
};

// A file being written to the device: it is invisible until commit().
class PayloadWriter
{
public:
    virtual ~PayloadWriter() = default;
    virtual int fd() const = 0;
    // Makes the file visible under a unique name based on the suggested one;
    // name receives its path relative to the category folder.
    virtual Failure commit(std::string& name) = 0;
};

// The storage of one device.
class DeviceStorage
{
public:
    virtual ~DeviceStorage() = default;

    virtual const std::string& key() const = 0;
    // Whether the device is still plugged in.
    virtual bool present() const = 0;

    virtual Failure readFacts(IniDocument& facts, std::vector<std::string>& problems) const = 0;
    virtual Failure writeFacts(const IniDocument& facts) = 0;

    // A missing table reads as an empty category.
    virtual Failure readTable(int type, TableReadResult& table) const = 0;
    // Replaces the table in one step.
    virtual Failure writeTable(int type, const std::vector<const Record*>& records) = 0;

    virtual Failure openPayload(int type, const std::string& file, UniqueFd& fd) const = 0;
    virtual Failure createPayload(int type, const std::string& suggestedName,
                                  std::unique_ptr<PayloadWriter>& writer) = 0;
    virtual Failure removePayload(int type, const std::string& file) = 0;
    // Bytes that may still be written to the medium itself.
    virtual int64_t mediumFreeBytes() const = 0;
};

class DeviceBackend
{
public:
    virtual ~DeviceBackend() = default;
    virtual std::vector<DevicePresence> scan() const = 0;
    virtual std::unique_ptr<DeviceStorage> open(const std::string& key) const = 0;
};

} // namespace devbridge
