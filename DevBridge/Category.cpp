/*
 * Keeps the records of one category in memory on top of a stored table and tracks uncommitted
 * changes beside them. reload() fills m_records from the table, repairs broken parents and builds
 * m_children, which holds the order among siblings. editable(), addPending() and markDeleted()
 * change memory only; commit() and persist() both write through writeCommitted(), which picks the
 * current or the earlier state of a record. syncWithDisk() has to run before such a write, or rows
 * stored by another process since the last read would be overwritten with stale ones.
 */
#include "Category.h"

#include "AtomicFile.h"
#include "Counts.h"

#include "DataTypes.h"
#include "LogClient.h"
#include "Text.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>

namespace devbridge {

namespace {
// New keys stay above every device number, so that a relative id handed
// back by a caller can be told from a device id.
std::atomic<int32_t> g_nextKey{1000};
// The payload and the file values of a record.
void filesOf(const Record& r, std::vector<std::string>& out)
{
    if (!r.file.empty())
        out.push_back(r.file);
    // Values that still hold bytes have no file yet and are passed over.
    r.forEachValue([&](const Value& v) {
        if (v.kind == ValueKind::File && !v.text.empty())
            out.push_back(v.text);
    });
}

} // namespace

Record* RecordStore::find(int32_t key)
{
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : &m_records[it->second];
}

const Record* RecordStore::find(int32_t key) const
{
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : &m_records[it->second];
}

// The slot is the size before the push: with 3 records held, the new one gets slot 3. When the key
// is taken, nothing is stored.
bool RecordStore::add(Record record)
{
    if (!m_index.emplace(record.key, static_cast<uint32_t>(m_records.size())).second)
        return false;
    m_records.push_back(std::move(record));
    return true;
}

// Fills the gap with the last record so that no other slot shifts: erasing A from A, B, C leaves
// C, B. Store order therefore says nothing about item order after an erase, and pointers to the
// erased or the last record must not be used afterwards.
void RecordStore::erase(int32_t key)
{
    auto it = m_index.find(key);
    if (it == m_index.end())
        return;
    const uint32_t slot = it->second;
    m_index.erase(it);
    // When the last record itself is erased this must be skipped: it would be moved onto itself,
    // and its key would come back into the index.
    if (slot + 1 != m_records.size()) {
        m_records[slot] = std::move(m_records.back());
        m_index[m_records[slot].key] = slot;
    }
    m_records.pop_back();
}

void RecordStore::clear()
{
    m_records.clear();
    m_index.clear();
}

std::vector<int32_t> RecordStore::assign(std::vector<Record> records)
{
    clear();
    m_records.assign(std::make_move_iterator(records.begin()), std::make_move_iterator(records.end()));
    m_index.reserve(m_records.size());
    std::vector<int32_t> repeated;
    std::size_t kept = 0;
    // Packs the kept records to the front: keys 5, 7, 5, 9 end as 5, 7, 9, and 5 is returned. The
    // index gets the slot a record is about to move to, not the one it was read into.
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        if (!m_index.emplace(m_records[i].key, static_cast<uint32_t>(kept)).second) {
            repeated.push_back(m_records[i].key);
            continue;
        }
        if (kept != i)
            m_records[kept] = std::move(m_records[i]);
        ++kept;
    }
    m_records.resize(kept);
    return repeated;
}

Category::Category(int type, DeviceStorage& storage) : m_type(type), m_storage(storage)
{
}

Failure Category::ensureLoaded()
{
    return m_loaded ? Failure{} : reload();
}

// Problems are logged whether or not the read succeeds. m_lossy gathers everything the next write
// would lose, so that writeCommitted() can ask the storage to keep the old table.
Failure Category::reload()
{
    TableReadResult table;
    FileStamp stamp;
    const Failure failure = m_storage.readTable(m_type, table, stamp);
    const std::wstring file = fromUtf8(m_storage.tableName(m_type));
    constexpr std::size_t kShown = 20;
    for (std::size_t i = 0; i < table.problems.size() && i < kShown; ++i)
        writeLog(L"DevBridge: %ls %ls", file.c_str(), fromUtf8(table.problems[i]).c_str());
    if (table.problems.size() > kShown)
        writeLog(L"DevBridge: %ls: %d more lines skipped", file.c_str(),
                 static_cast<int>(table.problems.size() - kShown));
    if (failure) {
        writeLog(L"DevBridge: %ls cannot be read (%ls); the category answers code 0x%x", file.c_str(),
                 fromUtf8(failure.error ? std::strerror(failure.error) : "no table header").c_str(), failure.code);
        return failure;
    }
    // Reached only after a successful read: a failed one leaves the records, the uncommitted
    // changes and the old stamp as they were.
    m_children.clear();
    m_committed.clear();
    m_pendingNew.clear();
    m_pendingDelete.clear();
    m_maxKey = 0;
    m_stamp = stamp;
    m_lossy = table.lossy;
    for (int32_t key : m_records.assign(std::move(table.records))) {
        writeLog(L"DevBridge: %ls: key %d repeated, later line skipped", file.c_str(), key);
        m_lossy = true;
    }
    for (Record& record : m_records) {
        if (!record.file.empty() && !isContainedRelativePath(record.file)) {
            writeLog(L"DevBridge: %ls: item %d names a file outside its folder; the file is ignored", file.c_str(),
                     record.key);
            record.file.clear();
            m_lossy = true;
        }
    }
    // Records whose parent is missing, or whose parents form a ring or a
    // chain deeper than 64, are moved to the top rather than lost.
    for (Record& record : m_records) {
        int32_t parent = record.parent;
        for (int depth = 0; parent != 0; ++depth) {
            const Record* up = m_records.find(parent);
            // The key test catches a ring through this record, the depth test a ring further up
            // that it merely hangs from. With 5 under 7 and 7 under 5, item 5 moves to the top and
            // 7 stays below it. Left alone, a ring would never be reached from the top and would
            // vanish at the next write.
            if (!up || parent == record.key || depth > 64) {
                writeLog(L"DevBridge: %ls: item %d has no valid parent; it is moved to the top", file.c_str(),
                         record.key);
                record.parent = 0;
                m_lossy = true;
                break;
            }
            parent = up->parent;
        }
    }
    // Runs once the parents are final, since index() files each key under its parent. Going in
    // table order gives siblings their order.
    for (const Record& record : m_records)
        index(record);
    m_loaded = true;
    if (m_lossy)
        writeLog(L"DevBridge: %ls: what could not be read is kept in a copy of the table at its next change",
                 file.c_str());
    return {};
}

// Rebases uncommitted changes onto a table that another process wrote. Edits, additions and
// deletions are copied out, reload() starts afresh, and the three are applied again in that order.
// An unchanged stamp means there is nothing to do.
Failure Category::syncWithDisk()
{
    if (!m_loaded || m_storage.tableStamp(m_type) == m_stamp)
        return {};
    // This process's changes not committed yet go on top of what is stored now.
    std::vector<Record> edited;
    for (const auto& [key, before] : m_committed)
        if (const Record* r = m_records.find(key))
            edited.push_back(*r);
    std::vector<Record> added;
    for (int32_t key : m_pendingNew)
        added.push_back(*m_records.find(key));
    // New keys normally rise, so a new parent comes before the new items below it and its renaming
    // is known when they are reached.
    std::sort(added.begin(), added.end(), [](const Record& a, const Record& b) { return a.key < b.key; });
    // A copy, because reload() empties the set.
    const std::unordered_set<int32_t> deleted = m_pendingDelete;
    if (Failure f = reload())
        return f;
    const std::wstring file = fromUtf8(m_storage.tableName(m_type));
    for (Record& r : edited) {
        Record* now = m_records.find(r.key);
        if (!now) {
            writeLog(L"DevBridge: %ls: item %d was removed by another program; its changes are dropped", file.c_str(),
                     r.key);
            continue;
        }
        // The state just read becomes the snapshot that writeCommitted() uses for an edit outside
        // its scope. It has to be taken before the edited copy replaces the record.
        m_committed.emplace(r.key, *now);
        // m_children was just built from the stored parents, so keeping the old parent here would
        // make the two disagree.
        r.parent = now->parent;
        *now = std::move(r);
    }
    // Maps the old key of a new item to its replacement. If another program took 1004, the new
    // item 1004 may become 1006, and new item 1005 below it then gets 1006 as its parent.
    std::unordered_map<int32_t, int32_t> renamed;
    for (Record& r : added) {
        if (auto it = renamed.find(r.parent); it != renamed.end())
            r.parent = it->second;
        if (r.parent && !m_records.count(r.parent)) {
            writeLog(L"DevBridge: %ls: the parent of new item %d was removed by another program; the item is dropped",
                     file.c_str(), r.key);
            continue;
        }
        if (m_records.count(r.key)) {
            const int32_t key = newKey();
            writeLog(L"DevBridge: %ls: another program took key %d; the new item gets %d", file.c_str(), r.key, key);
            renamed[r.key] = key;
            r.key = key;
        }
        m_pendingNew.insert(r.key);
        index(r);
        m_records.add(std::move(r));
    }
    // Deletions of items that the other program has already removed need no further work.
    for (int32_t key : deleted)
        if (m_records.count(key))
            m_pendingDelete.insert(key);
    return {};
}

void Category::index(const Record& record)
{
    m_maxKey = std::max(m_maxKey, record.key);
    m_children[record.parent].push_back(record.key);
}

const Record* Category::find(int32_t key) const
{
    return m_records.find(key);
}

// Starting with parent 0 forces the path to begin at the top: keys 3, 8 resolve only if 3 is a top
// item and 8 lies directly below it. An empty path gives null.
const Record* Category::resolve(const int32_t* keys, std::size_t count) const
{
    const Record* record = nullptr;
    int32_t parent = 0;
    for (std::size_t i = 0; i < count; ++i) {
        record = find(keys[i]);
        if (!record || record->parent != parent)
            return nullptr;
        parent = record->key;
    }
    return record;
}

void Category::children(int32_t parent, const std::string& kind, std::vector<int32_t>& out) const
{
    auto it = m_children.find(parent);
    if (it == m_children.end())
        return;
    out.reserve(out.size() + it->second.size());
    for (int32_t key : it->second) {
        // at() does not check for a missing key. It relies on m_children listing held records
        // only, so whoever removes a record must also take it out of its sibling list.
        if (kind.empty() || m_records.at(key).kind == kind)
            out.push_back(key);
    }
}

int64_t Category::payloadBytes() const
{
    int64_t sum = 0;
    for (const Record& record : m_records)
        if (const Value* v = record.find(keys::aSize()); v && !record.file.empty() && v->number > 0)
            sum = addClamped(sum, v->number);
    return sum;
}

int32_t Category::newKey()
{
    // The process-wide counter keeps new keys apart across categories; it
    // stops at the largest key instead of running over.
    int32_t key = g_nextKey.load();
    // A failed exchange loads the current counter into key, so the empty body retries with a fresh
    // value.
    while (key < INT32_MAX && !g_nextKey.compare_exchange_weak(key, key + 1)) {
    }
    // The counter knows nothing of keys read from tables. With the counter at 1000 and m_maxKey at
    // 1500, the result is 1501 and the loop below pushes the counter to 1502, unless another
    // thread has already taken it further.
    if (key == INT32_MAX || key <= m_maxKey) {
        if (m_maxKey < INT32_MAX) {
            key = m_maxKey + 1;
            int32_t seen = g_nextKey.load();
            while (seen <= key && key < INT32_MAX && !g_nextKey.compare_exchange_weak(seen, key + 1)) {
            }
        } else {
            // The largest key is taken: the lowest free one above 999.
            std::vector<int32_t> taken;
            for (const Record& r : m_records)
                if (r.key >= 1000)
                    taken.push_back(r.key);
            std::sort(taken.begin(), taken.end());
            // Closes up over the sorted keys until the first gap: with 1000, 1001 and 1003 taken,
            // key goes to 1001, then 1002, and stops there because 1003 is larger.
            key = 1000;
            for (int32_t t : taken) {
                if (t > key)
                    break;
                key = t + 1;
            }
            return key;
        }
    }
    m_maxKey = std::max(m_maxKey, key);
    return key;
}

// Copies the record before its first edit only, so the snapshot stays the committed state however
// many edits follow. A new item needs none, since it has no committed state to fall back on.
Record* Category::editable(int32_t key)
{
    Record* record = m_records.find(key);
    if (!record)
        return nullptr;
    if (!m_pendingNew.count(key) && !m_committed.count(key))
        m_committed.emplace(key, *record);
    return record;
}

// Any key the caller set is replaced. Byte values stay in memory until commit() stores them.
int32_t Category::addPending(Record record)
{
    record.key = newKey();
    const int32_t key = record.key;
    m_pendingNew.insert(key);
    index(record);
    m_records.add(std::move(record));
    return key;
}

// Keeps a key that is positive and free, otherwise assigns one. This is settled before
// saveBytes(), which puts the key into the file names. The record is not marked as pending, so
// persist() writes it.
int32_t Category::addNow(Record record)
{
    if (record.key <= 0 || m_records.count(record.key))
        record.key = newKey();
    if (Failure f = saveBytes(record)) {
        writeLog(L"DevBridge: %ls category %d: a value of item %d cannot be stored (code 0x%x); it is left out",
                 fromUtf8(m_storage.key()).c_str(), m_type, record.key, f.code);
        // Values stored before the failure have become file values by now and are kept; only those
        // still holding bytes are emptied.
        for (auto& [key, value] : record.attrs)
            if (value.kind == ValueKind::Bytes)
                value = Value{};
    }
    const int32_t key = record.key;
    index(record);
    m_records.add(std::move(record));
    return key;
}

// Only a mark: the record and its children stay findable until commit() drops them.
void Category::markDeleted(int32_t key)
{
    if (m_records.count(key))
        m_pendingDelete.insert(key);
}

// Climbs from key towards the top. Scope -1, which persist() passes, matches no ordinary key, so
// every such record counts as outside.
bool Category::inScope(int32_t key, int32_t scope) const
{
    if (scope == 0)
        return true;
    for (int depth = 0; key != 0 && depth < 64; ++depth) {
        if (key == scope)
            return true;
        const Record* r = find(key);
        key = r ? r->parent : 0;
    }
    return false;
}

// Puts a parent before its children. Where a list of keys names both an item and one of its
// descendants, the descendant is collected twice, so callers must tolerate repeats.
void Category::collectSubtree(int32_t key, std::vector<int32_t>& out) const
{
    out.push_back(key);
    auto it = m_children.find(key);
    if (it != m_children.end())
        for (int32_t child : it->second)
            collectSubtree(child, out);
}

void Category::dropRecord(int32_t key)
{
    const Record* record = m_records.find(key);
    if (!record)
        return;
    auto& siblings = m_children[record->parent];
    siblings.erase(std::remove(siblings.begin(), siblings.end(), key), siblings.end());
    m_children.erase(key);
    m_committed.erase(key);
    m_pendingNew.erase(key);
    m_pendingDelete.erase(key);
    m_records.erase(key);
}

// Turns each byte value into a file value that holds the name given by the writer's commit().
// After a failure, the values already turned are skipped on the next attempt; empty bytes become
// an unset value without a file.
Failure Category::saveBytes(Record& record)
{
    for (auto& [key, value] : record.attrs) {
        if (value.kind != ValueKind::Bytes)
            continue;
        if (value.text.empty()) {
            value = Value{};
            continue;
        }
        std::unique_ptr<PayloadWriter> writer;
        if (Failure f = m_storage.createPayload(m_type, keys::name(key) + "-" + std::to_string(record.key) + ".dat",
                                                writer))
            return f;
        if (!writeAll(writer->fd(), value.text))
            return {errno == ENOSPC ? CodeStorageFull : CodeWriteFailed, errno};
        std::string name;
        if (Failure f = writer->commit(name))
            return f;
        value = Value{ValueKind::File, 0, name};
    }
    return {};
}

// Lists the rows depth first, parents ahead of their children, and hands them to the storage.
// Inside the scope a record is written as it is now. Outside it, an edited record is written from
// its snapshot, a new one is left out, and one marked as deleted is still written.
Failure Category::writeCommitted(int32_t scope)
{
    std::vector<const Record*> rows;
    rows.reserve(m_records.size());
    std::vector<int32_t> stack;
    auto pushChildren = [&](int32_t parent) {
        auto it = m_children.find(parent);
        if (it == m_children.end())
            return;
        // Pushed in reverse so that the first child is popped first and siblings keep their order.
        stack.insert(stack.end(), it->second.rbegin(), it->second.rend());
    };
    pushChildren(0);
    while (!stack.empty()) {
        const int32_t key = stack.back();
        stack.pop_back();
        const bool scoped = inScope(key, scope);
        // Skipping a row also skips everything below it, because its children are pushed only
        // after it has been added.
        if (m_pendingNew.count(key) && !scoped)
            continue;
        if (m_pendingDelete.count(key) && scoped)
            continue;
        auto snapshot = m_committed.find(key);
        rows.push_back(!scoped && snapshot != m_committed.end() ? &snapshot->second : &m_records.at(key));
        pushChildren(key);
    }
    std::string keptAs;
    if (Failure f = m_storage.writeTable(m_type, rows, m_lossy, keptAs, m_stamp))
        return f;
    if (m_lossy) {
        writeLog(L"DevBridge: %ls was written anew; the old table with the lines that could not be read is kept as %ls",
                 fromUtf8(m_storage.tableName(m_type)).c_str(),
                 fromUtf8(keptAs.empty() ? std::string("(no copy: it could not be made)") : keptAs).c_str());
        m_lossy = false;
    }
    return {};
}

// Stores byte values, writes the table, and only then updates memory and removes files. A failure
// on the way returns with the changes still pending, so the call can be repeated.
Failure Category::commit(int32_t scope)
{
    if (scope != 0 && !m_records.count(scope))
        return {CodeBadId};
    std::vector<int32_t> touched;
    for (const Record& record : m_records)
        if (inScope(record.key, scope) && (m_pendingNew.count(record.key) || m_committed.count(record.key)))
            touched.push_back(record.key);
    // Files come first because the rows must carry their names.
    for (int32_t key : touched)
        if (Failure f = saveBytes(m_records.at(key)))
            return f;
    std::vector<std::string> oldFiles;
    for (int32_t key : touched) {
        auto snapshot = m_committed.find(key);
        if (snapshot == m_committed.end())
            continue;
        // Finds files that an edit replaced or removed: if the snapshot names one file and the
        // record now names another, the first is no longer needed.
        for (const auto& [k, v] : snapshot->second.attrs) {
            const Value* now = m_records.at(key).find(k);
            if (v.kind == ValueKind::File && (!now || now->text != v.text))
                oldFiles.push_back(v.text);
        }
    }
    std::vector<int32_t> deleted;
    for (int32_t key : m_pendingDelete)
        if (inScope(key, scope))
            collectSubtree(key, deleted);
    for (int32_t key : deleted)
        if (const Record* r = find(key))
            filesOf(*r, oldFiles);
    // Noted before the table is written but removed only after it: should the write fail, the
    // stored table still names these files.
    m_storage.notePendingFiles(m_type, oldFiles);
    if (Failure f = writeCommitted(scope))
        return f;
    // Repeated keys do no harm here, since dropRecord() ignores a key that is already gone.
    for (int32_t key : deleted)
        dropRecord(key);
    for (int32_t key : touched) {
        m_committed.erase(key);
        m_pendingNew.erase(key);
    }
    for (const std::string& file : oldFiles)
        m_storage.removePayload(m_type, file);
    return {};
}

// Changes memory only; the caller writes the table with persist() and then removes the files.
// Unknown keys are ignored.
void Category::removeNow(const std::vector<int32_t>& keys, std::vector<std::string>& unusedFiles)
{
    std::vector<int32_t> all;
    for (int32_t key : keys)
        if (m_records.count(key))
            collectSubtree(key, all);
    // The caller's list may already hold names from earlier calls; only those added here are
    // noted.
    const std::size_t firstFile = unusedFiles.size();
    for (int32_t key : all)
        if (const Record* r = find(key))
            filesOf(*r, unusedFiles);
    m_storage.notePendingFiles(m_type,
                               {unusedFiles.begin() + static_cast<std::ptrdiff_t>(firstFile), unusedFiles.end()});
    // One pass over each affected sibling list.
    std::unordered_set<int32_t> gone(all.begin(), all.end());
    std::unordered_set<int32_t> parents;
    // Parents are looked up while all the records still exist, as at() needs them.
    for (int32_t key : all)
        parents.insert(m_records.at(key).parent);
    for (int32_t parent : parents) {
        auto it = m_children.find(parent);
        if (it != m_children.end())
            it->second.erase(
                std::remove_if(it->second.begin(), it->second.end(), [&](int32_t k) { return gone.count(k) != 0; }),
                it->second.end());
    }
    for (int32_t key : all) {
        m_children.erase(key);
        m_committed.erase(key);
        m_pendingNew.erase(key);
        m_pendingDelete.erase(key);
        m_records.erase(key);
    }
}

// Keys are gathered first because removeNow() rearranges the store that this loop walks.
void Category::removeRefs(const std::unordered_set<std::string>& refs)
{
    std::vector<int32_t> entries;
    for (const Record& record : m_records)
        if (!record.ref.empty() && refs.count(record.ref))
            entries.push_back(record.key);
    std::vector<std::string> unused;
    removeNow(entries, unused);
}

// Scope -1 leaves edits, additions and deletions that are still pending out of the table.
Failure Category::persist()
{
    return writeCommitted(-1);
}

// The shared lock lets calls on a loaded category run side by side. It cannot be upgraded, so it
// is released before the exclusive one is taken, and ensureLoaded() checks again in case another
// thread loaded the table in between.
uint32_t prepareForReading(Category& category)
{
    {
        std::shared_lock lock(category.mutex());
        if (category.loaded())
            return 0;
    }
    if (isBackupType(category.type()))
        return CodeBackupNeeded;
    std::unique_lock lock(category.mutex());
    return category.ensureLoaded().code;
}

} // namespace devbridge
