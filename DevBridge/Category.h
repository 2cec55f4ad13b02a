#pragma once

// One data category of a device in memory: its records, their order, and
// the changes not committed yet. Callers hold mutex() (shared to read,
// exclusive to change) for the whole of one library call.

#include "Backend.h"
#include "Record.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace devbridge {

// Records found by key through an index, kept in blocks so that adding
// never moves (nor copies) the records already held.
class RecordStore
{
public:
    std::size_t size() const { return m_records.size(); }
    bool count(int32_t key) const { return m_index.count(key) != 0; }
    Record* find(int32_t key);
    const Record* find(int32_t key) const;
    Record& at(int32_t key) { return *find(key); }
    const Record& at(int32_t key) const { return *find(key); }
    // False when the key is taken.
    bool add(Record record);
    void erase(int32_t key);
    void clear();
    // Takes records over in their order; records with a key seen before are
    // dropped and their keys returned.
    std::vector<int32_t> assign(std::vector<Record> records);
    std::deque<Record>::iterator begin() { return m_records.begin(); }
    std::deque<Record>::iterator end() { return m_records.end(); }
    std::deque<Record>::const_iterator begin() const { return m_records.begin(); }
    std::deque<Record>::const_iterator end() const { return m_records.end(); }

private:
    std::deque<Record> m_records;
    std::unordered_map<int32_t, uint32_t> m_index;
};

class Category
{
public:
    Category(int type, DeviceStorage& storage);

    int type() const { return m_type; }
    std::shared_mutex& mutex() const { return m_mutex; }

    // Reads the table once; reload() reads it again and drops uncommitted changes.
    Failure ensureLoaded();
    Failure reload();
    bool loaded() const { return m_loaded; }
    // For a writer that holds the device's writer lock: when another process
    // has written the table since it was read here, it is read again and the
    // changes not committed yet are put on top of it.
    Failure syncWithDisk();

    const Record* find(int32_t key) const;
    // The record at the end of a path of keys below the category; null when
    // a key is unknown or does not belong to the one before it.
    const Record* resolve(const int32_t* keys, std::size_t count) const;
    // Children of parent (0 = top) of the given kind ("" = all) in order.
    void children(int32_t parent, const std::string& kind, std::vector<int32_t>& out) const;
    std::size_t size() const { return m_records.size(); }
    // The sizes of the items with files, added up (sizes below 0 count 0).
    int64_t payloadBytes() const;

    // Uncommitted changes.
    Record* editable(int32_t key);
    int32_t addPending(Record record);
    void markDeleted(int32_t key);
    bool isDeleted(int32_t key) const { return m_pendingDelete.count(key) != 0; }
    // Saves the changes of scope and everything below it (0: the whole category).
    Failure commit(int32_t scope);

    // Changes written at once: add records (their byte values, such as a
    // picture read from a PC file, stored as files of the category), remove
    // records (with their children and the container entries that point at
    // them). The files of removed records are noted as pending with the
    // storage; callers remove them once the table is written.
    int32_t addNow(Record record);
    void removeNow(const std::vector<int32_t>& keys, std::vector<std::string>& unusedFiles);
    // Removes container entries whose ref is one of refs ("type/key").
    void removeRefs(const std::unordered_set<std::string>& refs);
    // Writes the committed state.
    Failure persist();

    // A key no record has, above 999 (0 when every key is taken).
    int32_t newKey();

private:
    bool inScope(int32_t key, int32_t scope) const;
    void collectSubtree(int32_t key, std::vector<int32_t>& out) const;
    void dropRecord(int32_t key);
    Failure writeCommitted(int32_t scope);
    Failure saveBytes(Record& record);
    void index(const Record& record);

    int m_type;
    DeviceStorage& m_storage;
    mutable std::shared_mutex m_mutex;
    bool m_loaded = false;
    bool m_lossy = false; // the table read had lines or values that a rewrite would lose
    FileStamp m_stamp; // the table's version last read or written here
    int32_t m_maxKey = 0;
    RecordStore m_records;
    std::unordered_map<int32_t, std::vector<int32_t>> m_children; // parent -> keys in order
    std::unordered_map<int32_t, Record> m_committed; // state before an uncommitted edit
    std::unordered_set<int32_t> m_pendingNew;
    std::unordered_set<int32_t> m_pendingDelete;
};

// Makes a category's records available to a call: loaded on first use;
// backup categories (voicemail, messages) only through LoadCategory.
// 0, or the code of the failure.
uint32_t prepareForReading(Category& category);

} // namespace devbridge
