/*
 * Serves one device's facts, trust, backup settings, free space and fault switches from an INI
 * document kept in memory beside the storage it came from. Lookups read m_facts under m_mutex,
 * while lasting changes go through storeFacts(), which merges them into the facts file as it
 * stands and then into memory. Usage facts are not stored but added up from the categories, which
 * are created on first request. m_mutex is not recursive, so a method must let go of it before
 * calling another that locks it, and m_factsFileMutex is taken before it.
 */
#include "Device.h"

#include "DataTypes.h"
#include "LogClient.h"
#include "Text.h"

#include <algorithm>
#include <charconv>

namespace devbridge {

namespace {

// Text facts, read from [Device].
constexpr const char* kTextFacts[] = {"DeviceName", "DeviceGeneralType", "ProductType", "ProductVersion",
                                      "DeviceColor", "PhoneNumber", "SerialNumber", "TimeZone", "DeviceID",
                                      "ModelNumber", "HardwareModel", "RegionInfo", "DeviceClass",
                                      "BuildVersion", "WiFiAddress", "BluetoothAddress", "UniqueDeviceID"};
// Number facts, read from [Device]; answered as 64-bit values.
constexpr const char* kNumberFacts[] = {"TotalDataCapacity", "TotalSystemCapacity", "TotalSystemAvailable",
                                        "TimeZoneOffsetFromUTC", "BatteryCurrentCapacity"};

// Usage facts and the categories they add up.
struct Usage
{
    // Types may be empty: "MobileApplicationUsage" has no categories to add up, so fact() reads
    // its number from [Device] instead.
    const char* key;
    std::initializer_list<int> types;
};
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

// Comparing through std::string matches the text of the key, not the address of the literal.
template <std::size_t N>
bool listed(const char* const (&list)[N], const std::string& key)
{
    return std::find_if(std::begin(list), std::end(list), [&](const char* k) { return key == k; }) != std::end(list);
}

} // namespace

Device::Device(int32_t index, std::unique_ptr<DeviceStorage> storage, IniDocument facts)
    : m_index(index), m_storage(std::move(storage)), m_facts(std::move(facts))
{
    // Without this key m_free keeps -1, which means that the medium alone sets the limit. A
    // negative entry becomes 0 so that it cannot be taken for that marker.
    if (m_facts.value("Device", "AmountDataAvailable"))
        m_free = std::max<int64_t>(0, m_facts.number("Device", "AmountDataAvailable", 0));
    // "UnreadableItems" lists "type/key" pairs separated by commas.
    const std::string list = m_facts.text("Faults", "UnreadableItems");
    std::size_t pos = 0;
    while (pos < list.size()) {
        std::size_t comma = list.find(',', pos);
        if (comma == std::string::npos)
            comma = list.size();
        const std::string item = list.substr(pos, comma - pos);
        int type = -1;
        int32_t key = 0;
        const std::size_t slash = item.find('/');
        // An item without a slash leaves type at -1 and is dropped below. With a slash present,
        // find_first_not_of() finds that slash at the latest, so the start never passes the end. "
        // 12/5" gives type 12, key 5; "12/ 5" leaves key at 0, as from_chars() skips no blanks,
        // and is dropped too.
        if (slash != std::string::npos) {
            const char* b = item.data();
            std::from_chars(b + item.find_first_not_of(' '), b + slash, type);
            std::from_chars(b + slash + 1, b + item.size(), key);
        }
        if (isValidType(type) && key > 0)
            m_unreadable.emplace(type, key);
        pos = comma + 1;
    }
}

// Takes m_mutex itself, so code that already holds it reads m_facts directly.
int64_t Device::number(const std::string& section, const std::string& key, int64_t fallback) const
{
    std::lock_guard lock(m_mutex);
    return m_facts.number(section, key, fallback);
}

// Each call is one poll. A missing "Trust" entry counts as trusted, and "denied" ends the attempt
// without counting it.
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
        // The counter moves only when "TrustAfterPolls" is positive. With 3, the first two calls
        // answer DevCodeMustTrust and the third accepts; with 0, the question stays open until
        // acceptTrust() is called from elsewhere.
        if (after <= 0 || ++m_trustPolls < after)
            return DevCodeMustTrust;
    }
    // Called after the block has released m_mutex, because storeFacts() locks it again.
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
    if (storeFacts({{"State", "Trust", "trusted"}})) {
        // Trusted for this session even when the file cannot keep it.
        std::lock_guard lock(m_mutex);
        m_facts.set("State", "Trust", "trusted");
    }
}

// Merges the changes into a fresh copy of the file, so keys that others wrote meanwhile survive.
// Memory is updated only after the write succeeds; on failure the caller gets the error and
// m_facts is unchanged.
Failure Device::storeFacts(std::initializer_list<FactChange> changes)
{
    std::lock_guard fileLock(m_factsFileMutex);
    IniDocument current;
    std::vector<std::string> problems;
    const bool fresh = !m_storage->readFacts(current, problems);
    {
        // If the file could not be read, the facts in memory become the base, and the write then
        // puts down a full set rather than only the changed keys.
        std::lock_guard lock(m_mutex);
        if (!fresh)
            current = m_facts;
        for (const FactChange& c : changes)
            current.set(c.section, c.key, c.value);
    }
    if (Failure f = m_storage->writeFacts(current))
        return f;
    // m_mutex was free during the write, so lookups did not wait for the disk. Only the changed
    // keys are set here, which keeps other updates made to m_facts in that time.
    std::lock_guard lock(m_mutex);
    for (const FactChange& c : changes)
        m_facts.set(c.section, c.key, c.value);
    return {};
}

uint32_t Device::fact(const std::string& key, CKvVarValue& value)
{
    // Both keys give the live figure, which follows reserve() and release(), not the number last
    // stored in the file.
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
            // m_mutex must be free here, since category() takes it. A category that fails to load
            // adds nothing: if type 5 holds 700 bytes and type 6 cannot be loaded, "MovieUsage"
            // answers 700 and still reports success.
            auto cat = category(type);
            std::unique_lock lock(cat->mutex());
            if (!cat->ensureLoaded())
                sum += cat->payloadBytes();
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

// The device name is the one fact that can be changed; null or empty text is refused before
// anything is written.
uint32_t Device::setFact(const std::string& key, const CKvVarValue& value)
{
    if (key != "DeviceName")
        return CodeBadKey;
    const wchar_t* text = value.wstr();
    if (!text || !*text)
        return CodeBadValue;
    return storeFacts({{"Device", "DeviceName", toUtf8(text)}}).code;
}

std::shared_ptr<Category> Device::category(int type)
{
    if (!isValidType(type))
        return nullptr;
    // The lock covers both the check and the creation, so threads asking for the same type at once
    // share one Category and its mutex.
    std::lock_guard lock(m_mutex);
    auto& slot = m_categories[static_cast<std::size_t>(type)];
    if (!slot)
        slot = std::make_shared<Category>(type, *m_storage);
    return slot;
}

// Copies just these two sections from the file. Replacing all of m_facts would lose what holds for
// this session only, such as a trust answer that could not be written. The file is read before
// locking, so lookups are not held up.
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

// A type for which iCloudSwitch() gives no name is reported as not synced.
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
    // Values outside 0 to 100 mean no planned failure: 40 is kept, while 150 and a missing entry
    // both give -1.
    const int64_t failAt = m_facts.number("Backup", "FailAtPercent", -1);
    plan.failAtPercent = failAt >= 0 && failAt <= 100 ? static_cast<int>(failAt) : -1;
    return plan;
}

uint32_t Device::checkBackupPassword(const std::wstring& password)
{
    std::lock_guard lock(m_mutex);
    // When the backup is not encrypted, whatever password is passed unlocks it.
    if (!m_facts.flag("Backup", "Encrypted") || toUtf8(password) == m_facts.text("Backup", "Password")) {
        m_backupUnlocked = true;
        return 0;
    }
    return CodeWrongPassword;
}

// Answers the smaller of the device's own limit and the medium's space: a limit of 500 on a medium
// with 200 left gives 200.
int64_t Device::freeBytes() const
{
    std::lock_guard lock(m_mutex);
    const int64_t medium = m_storage->mediumFreeBytes();
    return m_free < 0 ? medium : std::min(m_free, medium);
}

bool Device::reserve(int64_t bytes)
{
    std::lock_guard lock(m_mutex);
    // Without a limit of its own the device only compares with the medium and deducts nothing,
    // which is why release() does nothing in that case. With a limit of 1000, reserving 300 leaves
    // 700, and releasing 100 of it makes 800.
    if (m_free < 0)
        return m_storage->mediumFreeBytes() >= bytes;
    if (m_free < bytes)
        return false;
    m_free -= bytes;
    return true;
}

void Device::release(int64_t bytes)
{
    std::lock_guard lock(m_mutex);
    if (m_free >= 0)
        m_free += bytes;
}

void Device::saveFreeSpace()
{
    int64_t free = -1;
    {
        std::lock_guard lock(m_mutex);
        free = m_free;
    }
    // Runs after the lock is released, since storeFacts() takes it. A device without its own limit
    // writes nothing, so the file does not gain a limit from a transfer.
    if (free >= 0)
        storeFacts({{"Device", "AmountDataAvailable", std::to_string(free)}});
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

bool Device::transferred(int64_t bytes)
{
    int64_t moved = 0;
    {
        std::lock_guard lock(m_mutex);
        m_transferred += bytes;
        moved = m_transferred;
        const int64_t limit = m_facts.number("Faults", "UnplugAfterBytes", 0);
        // The exchange is reached only at the limit, and just one caller sees it return true, so
        // the unplugging is logged and stored once. With a limit of 1000, 600 bytes pass, and 500
        // more make 1100 and unplug the device. Others return the current online state.
        if (limit <= 0 || moved < limit || !m_online.exchange(false))
            return m_online.load();
    }
    writeLog(L"DevBridge: %ls unplugged after %lld bytes", fromUtf8(m_storage->key()).c_str(),
             static_cast<long long>(moved));
    // Also records the unplugging in the file, where the storage's present() looks for it.
    storeFacts({{"State", "Connected", "0"}});
    return false;
}

} // namespace devbridge
