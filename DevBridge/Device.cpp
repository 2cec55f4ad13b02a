/*
 * Answers for one device out of its facts document and its category tables: trust, facts, backup
 * settings and free space. A WriteScope takes the storage's writer lock for the first writer,
 * brings loaded tables and free space up to date with the disk, and gives the lock back after the
 * last writer. Free space is a budget: capacity is fixed once from the stored figures, and what
 * the tables list is subtracted from it. m_mutex covers the facts in memory, m_factsFileMutex one
 * read-change-write of the facts file, and m_writersMutex the writer count. storeFacts takes
 * m_mutex itself, so callers let go of it first.
 */
#include "Device.h"

#include "Counts.h"
#include "DataTypes.h"
#include "LogClient.h"
#include "Text.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <climits>

namespace devbridge {

namespace {

// Text facts, read from [Device].
constexpr const char* kTextFacts[] = {
    "DeviceName",   "DeviceGeneralType", "ProductType", "ProductVersion",   "DeviceColor",   "PhoneNumber",
    "SerialNumber", "TimeZone",          "DeviceID",    "ModelNumber",      "HardwareModel", "RegionInfo",
    "DeviceClass",  "BuildVersion",      "WiFiAddress", "BluetoothAddress", "UniqueDeviceID"};
// Number facts, read from [Device]; answered as 64-bit values.
constexpr const char* kNumberFacts[] = {"TotalDataCapacity", "TotalSystemCapacity", "TotalSystemAvailable",
                                        "TimeZoneOffsetFromUTC", "BatteryCurrentCapacity"};

// Usage facts and the categories they add up.
struct Usage
{
    const char* key;
    std::initializer_list<int> types;
};
// MobileApplicationUsage has no categories to add up; fact() answers it from the stored number
// instead.
const Usage kUsages[] = {
    {"MobileApplicationUsage", {}},
    {"TotalPhotoUsage", {12, 13, 14, 15, 16, 17, 18, 19}},
    {"MusicUsage", {0}},
    {"RingtoneUsage", {1}},
    {"VoiceMemoUsage", {4}},
    {"AudiobookUsage", {2}},
    {"MovieUsage", {5, 6}},
    {"MusicVideoUsage", {8}},
    {"TVEpisodeUsage", {7}},
};

// Waits for another process's writer for at most this long.
std::function<bool()> waitingAtMost(std::chrono::milliseconds limit)
{
    // The deadline is fixed when the function is made, not when it is first asked, so time spent
    // before the wait counts too.
    return
        [deadline = std::chrono::steady_clock::now() + limit] { return std::chrono::steady_clock::now() < deadline; };
}

template <std::size_t N>
bool listed(const char* const (&list)[N], const std::string& key)
{
    return std::find_if(std::begin(list), std::end(list), [&](const char* k) { return key == k; }) != std::end(list);
}

} // namespace

Device::Device(int32_t index, std::unique_ptr<DeviceStorage> storage, IniDocument facts)
    : m_index(index), m_storage(std::move(storage)), m_facts(std::move(facts))
{
    // A device without AmountDataAvailable gets no budget of its own; freeBytes() and reserve()
    // then go by the space of the medium. UsedBytes is kept as -1 when absent, which tells
    // reconcileFreeSpace that no baseline was stored yet.
    if (m_facts.value("Device", "AmountDataAvailable")) {
        m_storedFree = std::max<int64_t>(0, m_facts.number("Device", "AmountDataAvailable", 0));
        m_storedUsed = std::max<int64_t>(-1, m_facts.number("Device", "UsedBytes", -1));
        m_free = m_storedFree;
    }
    // "UnreadableItems" lists "type/key" pairs separated by commas.
    const std::string list = m_facts.text("Faults", "UnreadableItems");
    std::size_t pos = 0;
    // For example "12/45, 13/7" gives the pairs (12, 45) and (13, 7). The last item has no comma,
    // so the end of the text stands in for it and pos then passes the end.
    while (pos < list.size()) {
        std::size_t comma = list.find(',', pos);
        if (comma == std::string::npos)
            comma = list.size();
        const std::string item = list.substr(pos, comma - pos);
        int type = -1;
        int32_t key = 0;
        const std::size_t slash = item.find('/');
        if (slash != std::string::npos) {
            const char* b = item.data();
            // from_chars does not skip blanks, so those before the type are stepped over here. A
            // blank after the slash is not: "12/ 45" leaves key at 0, and the pair is dropped
            // below.
            std::from_chars(b + item.find_first_not_of(' '), b + slash, type);
            std::from_chars(b + slash + 1, b + item.size(), key);
        }
        if (isValidType(type) && key > 0)
            m_unreadable.emplace(type, key);
        pos = comma + 1;
    }
}

int64_t Device::number(const std::string& section, const std::string& key, int64_t fallback) const
{
    std::lock_guard lock(m_mutex);
    return m_facts.number(section, key, fallback);
}

// Checks in a fixed order: software too old, trust denied, then trust pending. Any other trust
// word opens the device.
uint32_t Device::open()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_facts.flag("State", "SoftwareTooOld"))
            return DevCodeSoftwareTooOld;
        const std::string trust = m_facts.text("State", "Trust", "trusted");
        if (trust == "denied")
            return CodePairingDenied;
        if (trust != "pending")
            return 0;
        const int64_t after = m_facts.number("State", "TrustAfterPolls", 0);
        // With TrustAfterPolls = 3 the first two polls answer DevCodeMustTrust and the third
        // accepts. With 0 or less, polling alone does not accept, and the count does not rise.
        if (after <= 0 || ++m_trustPolls < after)
            return DevCodeMustTrust;
    }
    // Called after the block above has released m_mutex, because acceptTrust() and the functions
    // it uses lock it again.
    acceptTrust();
    return 0;
}

bool Device::trusted() const
{
    std::lock_guard lock(m_mutex);
    return m_facts.text("State", "Trust", "trusted") == "trusted";
}

void Device::acceptTrust()
{
    WriteScope scope(*this, waitingAtMost(std::chrono::seconds(2)));
    if (scope.failure() || storeFacts({{"State", "Trust", "trusted"}})) {
        // Trusted for this session even when the file cannot keep it.
        std::lock_guard lock(m_mutex);
        m_facts.set("State", "Trust", "trusted");
    }
}

// Applies the changes to a fresh reading of the file, so that entries changed there by others are
// kept. Only when the file cannot be read is the copy in memory written instead. Memory follows
// after the write has succeeded, and only for the given entries, so a failed write leaves it
// unchanged.
Failure Device::storeFacts(std::initializer_list<FactChange> changes)
{
    // Held from reading to writing: two callers that read the same state would otherwise each
    // write it back without the other's change.
    std::lock_guard fileLock(m_factsFileMutex);
    IniDocument current;
    std::vector<std::string> problems;
    const bool fresh = !m_storage->readFacts(current, problems);
    {
        std::lock_guard lock(m_mutex);
        if (!fresh)
            current = m_facts;
        for (const FactChange& c : changes)
            current.set(c.section, c.key, c.value);
    }
    if (Failure f = m_storage->writeFacts(current))
        return f;
    std::lock_guard lock(m_mutex);
    for (const FactChange& c : changes)
        m_facts.set(c.section, c.key, c.value);
    return {};
}

// Looks in turn at free space, usage sums and listed facts. m_mutex is taken only for the last
// step, since freeBytes(), number() and category() lock it themselves. A key found nowhere answers
// CodeBadKey and leaves value untouched.
uint32_t Device::fact(const std::string& key, CKvVarValue& value)
{
    if (key == "AmountDataAvailable" || key == "TotalDataAvailable") {
        value = CKvVarValue::fromInt64(freeBytes());
        return 0;
    }
    for (const Usage& usage : kUsages) {
        if (key != usage.key)
            continue;
        if (key == std::string("MobileApplicationUsage")) {
            value = CKvVarValue::fromInt64(number("Device", key));
            return 0;
        }
        int64_t sum = 0;
        for (int type : usage.types) {
            auto cat = category(type);
            std::unique_lock lock(cat->mutex());
            // A category that cannot be loaded adds nothing; the sum of the others is still
            // answered.
            if (!cat->ensureLoaded())
                sum = addClamped(sum, cat->payloadBytes());
        }
        value = CKvVarValue::fromInt64(sum);
        return 0;
    }
    std::lock_guard lock(m_mutex);
    if (listed(kNumberFacts, key)) {
        value = CKvVarValue::fromInt64(m_facts.number("Device", key, 0));
        return 0;
    }
    if (listed(kTextFacts, key)) {
        value = CKvVarValue(fromUtf8(m_facts.text("Device", key)));
        return 0;
    }
    return CodeBadKey;
}

uint32_t Device::setFact(const std::string& key, const CKvVarValue& value)
{
    if (key != "DeviceName")
        return CodeBadKey;
    const wchar_t* text = value.wstr();
    if (!text || !*text)
        return CodeBadValue;
    WriteScope scope(*this, waitingAtMost(std::chrono::seconds(10)));
    if (scope.failure())
        return scope.failure();
    return storeFacts({{"Device", "DeviceName", toUtf8(text)}}).code;
}

// Makes the category on first use and hands out the same object afterwards, so that all users of a
// type lock the same mutex. An invalid type gives null.
std::shared_ptr<Category> Device::category(int type)
{
    if (!isValidType(type))
        return nullptr;
    std::lock_guard lock(m_mutex);
    auto& slot = m_categories[static_cast<std::size_t>(type)];
    if (!slot)
        slot = std::make_shared<Category>(type, *m_storage);
    return slot;
}

// Takes over only the two sections named below. Other facts in memory stay, such as a trust that
// acceptTrust() could not write to the file.
void Device::refreshSwitches()
{
    IniDocument fresh;
    std::vector<std::string> problems;
    if (m_storage->readFacts(fresh, problems))
        return; // the switches stay as they were
    std::lock_guard lock(m_mutex);
    for (const char* section : {"iCloud", "Backup"})
        m_facts.setEntries(section, fresh.entries(section));
}

bool Device::dataSync(int type) const
{
    const std::string name = iCloudSwitch(type);
    std::lock_guard lock(m_mutex);
    return !name.empty() && m_facts.flag("iCloud", name);
}

bool Device::backupEncrypted() const
{
    std::lock_guard lock(m_mutex);
    return m_facts.flag("Backup", "Encrypted");
}

Device::BackupPlan Device::backupPlan() const
{
    std::lock_guard lock(m_mutex);
    BackupPlan plan;
    plan.durationMs = std::max<int64_t>(0, m_facts.number("Backup", "DurationMs", 0));
    plan.sizeBytes = std::max<int64_t>(0, m_facts.number("Backup", "SizeBytes", 0));
    const int64_t failAt = m_facts.number("Backup", "FailAtPercent", -1);
    // A value outside 0 to 100 becomes -1, the same as a missing entry: 150 gives -1.
    plan.failAtPercent = failAt >= 0 && failAt <= 100 ? static_cast<int>(failAt) : -1;
    return plan;
}

// Without encryption any password is accepted. The facts hold UTF-8 text, so the password is
// converted before it is compared.
uint32_t Device::checkBackupPassword(const std::wstring& password)
{
    std::lock_guard lock(m_mutex);
    if (!m_facts.flag("Backup", "Encrypted") || toUtf8(password) == m_facts.text("Backup", "Password")) {
        m_backupUnlocked = true;
        return 0;
    }
    return CodeWrongPassword;
}

Device::WriteScope::WriteScope(Device& device, const std::function<bool()>& keepWaiting)
    : m_device(device), m_failure(device.enterWrite(keepWaiting))
{
}

// A scope whose entry failed was not counted, so leaving here would take away another writer's
// place. Users must look at failure() before they change anything.
Device::WriteScope::~WriteScope()
{
    if (!m_failure)
        m_device.leaveWrite();
}

// Lets the first writer in after taking the storage's lock and catching up with the disk; later
// ones only raise the count. The scope therefore does not keep threads of this process apart from
// each other. m_entering marks the slow first entry, which runs without m_writersMutex.
Failure Device::enterWrite(const std::function<bool()>& keepWaiting)
{
    {
        std::unique_lock lock(m_writersMutex);
        while (m_entering) {
            // The short wait lets keepWaiting be asked again even when nobody notifies. If the
            // other entry has ended by then, this one goes on although its time may be up.
            m_writersIdle.wait_for(lock, std::chrono::milliseconds(20));
            if (m_entering && !keepWaiting())
                return {CodeBusy, 0};
        }
        if (m_writers > 0) {
            ++m_writers;
            return {};
        }
        m_entering = true;
    }
    const Failure f = m_storage->lockWriters(keepWaiting);
    if (!f) {
        // Looked for at most once per device, and only under the writer lock, where no other
        // writer can own such files. m_entering keeps removeLeftoversIfIdle() from reading the
        // flag meanwhile.
        if (!std::exchange(m_leftoversChecked, true))
            if (const int removed = m_storage->removeLeftovers())
                writeLog(L"DevBridge: %ls: %d files of interrupted writes removed", fromUtf8(key()).c_str(), removed);
        // The pointers are copied so that m_mutex is not held while waiting for a category, whose
        // own mutex can be held during a table load.
        std::vector<std::shared_ptr<Category>> loaded;
        {
            std::lock_guard lock(m_mutex);
            for (const auto& c : m_categories)
                if (c)
                    loaded.push_back(c);
        }
        for (const auto& c : loaded) {
            std::unique_lock lock(c->mutex());
            c->syncWithDisk();
        }
        // Comes after the tables were synced, because the free space is worked out from what they
        // list.
        reconcileFreeSpace(true);
    }
    std::lock_guard lock(m_writersMutex);
    // Cleared after a failure too; otherwise the next callers would wait for an entry that has
    // already ended.
    m_entering = false;
    if (!f)
        m_writers = 1;
    m_writersIdle.notify_all();
    return f;
}

// Two overlapping scopes bring the count to 2; the first to leave makes it 1 and keeps the storage
// locked, the second makes it 0 and unlocks.
void Device::leaveWrite()
{
    std::lock_guard lock(m_writersMutex);
    if (--m_writers == 0)
        m_storage->unlockWriters();
    m_writersIdle.notify_all();
}

void Device::removeLeftoversIfIdle()
{
    std::lock_guard lock(m_writersMutex);
    // The lock is tried last, so it is not taken when there is nothing to do. If it is not free,
    // the flag stays unset and a later call or the first writer does the check. m_writersMutex
    // stays held throughout, which keeps enterWrite() out.
    if (m_writers || m_entering || m_leftoversChecked || !m_storage->tryLockWriters())
        return;
    m_leftoversChecked = true;
    if (const int removed = m_storage->removeLeftovers())
        writeLog(L"DevBridge: %ls: %d files of interrupted writes removed", fromUtf8(key()).c_str(), removed);
    m_storage->unlockWriters();
}

// Adds up the bytes of every type. One unreadable table makes the whole result empty, because a
// partial sum would make the free space look larger than it is.
std::optional<int64_t> Device::listedBytes()
{
    int64_t sum = 0;
    for (int type = DT_First; type <= DT_Last; ++type) {
        auto cat = category(type);
        std::unique_lock lock(cat->mutex());
        if (isBackupType(type) && !cat->loaded()) {
            // Read without loading: these categories open only through a backup.
            TableReadResult table;
            FileStamp stamp;
            if (m_storage->readTable(type, table, stamp))
                return std::nullopt;
            for (const Record& r : table.records)
                if (const Value* v = r.find(keys::aSize()); v && !r.file.empty() && v->number > 0)
                    sum = addClamped(sum, v->number);
            continue;
        }
        if (cat->ensureLoaded())
            return std::nullopt;
        sum = addClamped(sum, cat->payloadBytes());
    }
    return sum;
}

// Capacity is stored free plus stored used bytes, and free space is capacity minus what the tables
// list now. With 1000 free and 200 used stored, capacity is 1200; if the tables now list 350, 850
// remain. Without a stored used figure the listed bytes take its place, so the free space stays
// 1000. Callers make sure that no writer is inside, so a running writer's reservations are not
// overwritten.
void Device::reconcileFreeSpace(bool storeBaseline)
{
    if (m_storedFree < 0)
        return;
    const std::optional<int64_t> used = listedBytes();
    if (!used) {
        writeLog(L"DevBridge: %ls: a table cannot be read; the stored free space is used as it is",
                 fromUtf8(key()).c_str());
        return;
    }
    int64_t free = 0;
    {
        std::lock_guard lock(m_mutex);
        if (!m_capacity)
            m_capacity = addClamped(m_storedFree, m_storedUsed >= 0 ? m_storedUsed : *used);
        m_free = free = std::max<int64_t>(0, *m_capacity - *used);
        m_freeKnown = true;
        storeBaseline = storeBaseline && m_storedUsed < 0;
    }
    // Before the first change the bytes listed now are stored with the free
    // space, so that an interrupted change can be measured against them.
    if (storeBaseline)
        storeFreeSpace(free);
}

// Returns at once while a writer is inside or entering, as the entry does the same sum. Otherwise
// it locks each category in turn.
void Device::ensureFreeSpaceKnown()
{
    std::unique_lock lock(m_writersMutex);
    if (m_freeKnown || m_writers || m_entering)
        return;
    m_entering = true; // no writer enters while the tables are added up
    lock.unlock();
    reconcileFreeSpace(false);
    lock.lock();
    // Set even when a table could not be read, so that the tables are not gone through again at
    // each question about free space.
    m_freeKnown = true;
    m_entering = false;
    m_writersIdle.notify_all();
}

int64_t Device::freeBytes()
{
    ensureFreeSpaceKnown();
    std::lock_guard lock(m_mutex);
    const int64_t medium = m_storage->mediumFreeBytes();
    // The budget cannot promise more than the medium holds: 5000 in the budget and 3000 on the
    // medium give 3000.
    return m_free < 0 ? medium : std::min(m_free, medium);
}

// Checks and deducts under one lock, so two transfers cannot both get the last bytes. The
// deduction is in memory only until saveFreeSpace(). Without a budget the medium is asked and
// nothing is deducted, which is why release() then does nothing.
bool Device::reserve(int64_t bytes)
{
    ensureFreeSpaceKnown();
    std::lock_guard lock(m_mutex);
    if (m_free < 0)
        return m_storage->mediumFreeBytes() >= bytes;
    if (m_free < bytes)
        return false;
    m_free -= bytes;
    return true;
}

void Device::release(int64_t bytes)
{
    ensureFreeSpaceKnown();
    std::lock_guard lock(m_mutex);
    if (m_free < 0 || bytes <= 0)
        return;
    m_free = addClamped(m_free, bytes);
    // Keeps the free space from growing past the capacity when more is given back than was taken.
    if (m_capacity)
        m_free = std::min(m_free, *m_capacity);
}

void Device::saveFreeSpace()
{
    int64_t free = -1;
    {
        std::lock_guard lock(m_mutex);
        free = m_free;
    }
    if (free >= 0)
        storeFreeSpace(free);
}

// Writes free and used bytes in one storeFacts() call, so that they still add up to the capacity
// when the next session reads them: 1200 with 850 free stores 350 used. The stored figures in
// memory change only after the write succeeded.
void Device::storeFreeSpace(int64_t free)
{
    int64_t used = -1;
    {
        std::lock_guard lock(m_mutex);
        if (m_capacity)
            used = std::max<int64_t>(0, *m_capacity - free);
    }
    const Failure f = used >= 0 ? storeFacts({{"Device", "AmountDataAvailable", std::to_string(free)},
                                              {"Device", "UsedBytes", std::to_string(used)}})
                                : storeFacts({{"Device", "AmountDataAvailable", std::to_string(free)}});
    if (!f) {
        std::lock_guard lock(m_mutex);
        m_storedFree = free;
        m_storedUsed = used;
    }
}

int64_t Device::throttleBytesPerSecond() const
{
    return number("Faults", "ThrottleBytesPerSecond", 0);
}

bool Device::unreadable(int type, int32_t key) const
{
    std::lock_guard lock(m_mutex);
    return m_unreadable.count({type, key}) != 0;
}

// Counts the bytes moved and tells whether the transfer may go on. With UnplugAfterBytes = 1000
// and two blocks of 600, the first total of 600 answers the online state; the second, 1200,
// unplugs the device and answers false.
bool Device::transferred(int64_t bytes)
{
    int64_t moved = 0;
    {
        std::lock_guard lock(m_mutex);
        m_transferred = addClamped(m_transferred, bytes);
        moved = m_transferred;
        const int64_t limit = m_facts.number("Faults", "UnplugAfterBytes", 0);
        if (limit <= 0 || moved < limit)
            return m_online.load();
        // Transfers can run side by side; only the first to reach the limit stores the state and
        // goes offline, the others just stop.
        if (m_unplugged)
            return false;
        m_unplugged = true;
    }
    writeLog(L"DevBridge: %ls unplugged after %lld bytes", fromUtf8(m_storage->key()).c_str(),
             static_cast<long long>(moved));
    // The folder says so before the device goes offline: a look of the devices
    // that sees it offline then reads it unplugged.
    storeFacts({{"State", "Connected", "0"}});
    setOffline();
    return false;
}

} // namespace devbridge
