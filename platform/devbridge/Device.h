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
#include <initializer_list>
#include <atomic>
#include <memory>
#include <mutex>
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
        int64_t sizeBytes = 0;  // the total progress counts to; 0: 100 (a percentage)
        int failAtPercent = -1; // 0-100: the backup fails once it has got this far
    };
    BackupPlan backupPlan() const;
    uint32_t checkBackupPassword(const std::wstring& password);
    bool backupUnlocked() const { return m_backupUnlocked.load(); }

    // Free space: reserve before writing, give back what was not used.
    int64_t freeBytes() const;
    bool reserve(int64_t bytes);
    void release(int64_t bytes);
    void saveFreeSpace();

    // Fault switches.
    int64_t throttleBytesPerSecond() const;
    bool unreadable(int type, int32_t key) const;
    // Counts transferred bytes; false once the device has been unplugged by
    // the "UnplugAfterBytes" fault (it then stays unplugged).
    bool transferred(int64_t bytes);

private:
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
    mutable std::mutex m_mutex;  // facts, categories, counters
    IniDocument m_facts;
    std::array<std::shared_ptr<Category>, 31> m_categories;
    std::atomic<bool> m_online{true};
    std::atomic<bool> m_backupUnlocked{false};
    int m_trustPolls = 0;
    int64_t m_free = -1; // -1: the medium's free space
    int64_t m_transferred = 0;
    std::set<std::pair<int, int32_t>> m_unreadable;
};

} // namespace devbridge
