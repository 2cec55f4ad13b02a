#pragma once

// One plugged-in device: its facts and switches from the facts file, its
// categories (loaded on first use), and the per-session state of trust,
// backup password and fault counters. The iCloud and backup switches are
// read again whenever a category load runs; what the library writes back
// to the facts file changes only its own keys.

#include "Backend.h"
#include "Category.h"
#include "KvVarValue.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace devbridge {

class Device
{
public:
    Device(int32_t index, std::unique_ptr<DeviceStorage> storage, IniDocument facts);

    int32_t index() const { return m_index; }
    DeviceStorage& storage() { return *m_storage; }
    const std::string& key() const { return m_storage->key(); }

    bool online() const { return m_online.load(); }
    void setOffline() { m_online.store(false); }

    // OpenDevice: 0, or the code for trust pending, denied or software too old.
    uint32_t open();
    bool trusted() const;
    void acceptTrust();

    // Device facts by key: 0, or CodeBadKey for a key the device does not know.
    uint32_t fact(const std::string& key, CKvVarValue& value);
    uint32_t setFact(const std::string& key, const CKvVarValue& value);

    std::shared_ptr<Category> category(int type);

    // Category switches.
    // Reads the iCloud and backup switches from the facts file again.
    void refreshSwitches();
    bool dataSync(int type) const;
    bool backupEncrypted() const;
    // How a backup load goes ([Backup] of the facts file).
    struct BackupPlan
    {
        int64_t durationMs = 0; // done grows evenly over this time
        int64_t sizeBytes = 0; // the total progress counts to; 0: 100 (a percentage)
        int failAtPercent = -1; // 0-100: the backup fails once it has got this far
    };
    BackupPlan backupPlan() const;
    uint32_t checkBackupPassword(const std::wstring& password);
    bool backupUnlocked() const { return m_backupUnlocked.load(); }

    // Every call that changes the device's files runs inside a write scope:
    // one process at a time writes a device (threads of one process share
    // the scope). The first scope of a process removes what interrupted
    // writes left; every outermost one reads again the tables that another
    // process has changed. keepWaiting is asked while another process writes.
    class WriteScope
    {
    public:
        WriteScope(Device& device, const std::function<bool()>& keepWaiting);
        ~WriteScope();
        WriteScope(const WriteScope&) = delete;
        WriteScope& operator=(const WriteScope&) = delete;
        // 0, or why the scope could not be entered (nothing may be written then).
        uint32_t failure() const { return m_failure.code; }

    private:
        Device& m_device;
        Failure m_failure;
    };

    // Free space: reserve before writing, give back what was not used or
    // what was removed. The stored free space and the bytes the tables list
    // add up to the same capacity, so that one is found again from the other
    // when a write was interrupted between the two.
    int64_t freeBytes();
    bool reserve(int64_t bytes);
    void release(int64_t bytes);
    void saveFreeSpace();
    // At plug-in: removes what interrupted writes left when no one writes.
    void removeLeftoversIfIdle();

    // Fault switches.
    int64_t throttleBytesPerSecond() const;
    bool unreadable(int type, int32_t key) const;
    // Counts transferred bytes; false once the device has been unplugged by
    // the "UnplugAfterBytes" fault (it then stays unplugged).
    bool transferred(int64_t bytes);

private:
    Failure enterWrite(const std::function<bool()>& keepWaiting);
    void leaveWrite();
    // The bytes the tables list, added up; nothing when a table cannot be read.
    std::optional<int64_t> listedBytes();
    // Free space from the capacity and the bytes listed now; only while no
    // thread of this process holds a reservation.
    // storeBaseline: inside a write scope, the pair is stored when it was not yet.
    void reconcileFreeSpace(bool storeBaseline);
    void ensureFreeSpaceKnown();
    void storeFreeSpace(int64_t free);
    int64_t number(const std::string& section, const std::string& key, int64_t fallback = 0) const;
    // Writes facts into the facts file as it is now (others may have changed
    // other keys meanwhile) and into the facts in memory. Not under m_mutex.
    struct FactChange
    {
        const char* section;
        const char* key;
        std::string value;
    };
    Failure storeFacts(std::initializer_list<FactChange> changes);

    const int32_t m_index;
    std::unique_ptr<DeviceStorage> m_storage;
    std::mutex m_factsFileMutex; // one writer of the facts file at a time; before m_mutex
    mutable std::mutex m_mutex; // facts, categories, counters
    IniDocument m_facts;
    std::array<std::shared_ptr<Category>, 31> m_categories;
    std::atomic<bool> m_online{true};
    std::atomic<bool> m_backupUnlocked{false};
    int m_trustPolls = 0;
    int64_t m_free = -1; // -1: the medium's free space
    int64_t m_storedFree = -1; // "AmountDataAvailable" as read
    int64_t m_storedUsed = -1; // "UsedBytes" as read; -1: not stored yet
    std::optional<int64_t> m_capacity; // free + listed bytes, once known
    bool m_freeKnown = false; // m_free reconciled with the tables
    int64_t m_transferred = 0;
    bool m_unplugged = false; // the unplug fault has fired
    std::mutex m_writersMutex; // the write scopes
    std::condition_variable m_writersIdle;
    int m_writers = 0; // threads inside a write scope
    bool m_entering = false; // the first one waits for the lock meanwhile
    bool m_leftoversChecked = false;
    std::set<std::pair<int, int32_t>> m_unreadable;
};

} // namespace devbridge
