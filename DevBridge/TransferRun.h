#pragma once

// What the three transfers (import, export, device-to-device copy) share:
// the items to move, the running state with its progress, cancel, pause,
// throttle and unplug checks, and the periodic saving of category tables.

#include "Bridge.h"
#include "FileStamp.h"
#include "RecordFiles.h"

#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace devbridge {

// A playlist or album of the source that holds a copied item.
struct SourceContainer
{
    int type = -1;
    int32_t key = 0;
    std::string name;
};

// One thing to move: a PC file or a device item.
struct SourceItem
{
    int type = -1;
    std::wstring name; // shown in progress and in the failed list
    int64_t size = 0;
    std::string pcPath; // import
    std::shared_ptr<Device> device; // export and copy
    RecordTree tree; // the device item
    int32_t container = 0; // import into a playlist or album: its key
    bool soundAlone = false; // import: a video container of sound alone, a song (kvcore::fileKindOf)
    std::vector<SourceContainer> containers; // copy: every source playlist or album holding the item
};

class TableSaver;

// How storing an item's payload ended.
enum class PayloadOutcome
{
    Stored,
    ItemFailed,
    RunStopped
};

// Opens the file an item's payload is read from, with its stamp as opened
// (stampOfOpen): 0 or the failure's code.
using PayloadSource = std::function<uint32_t(UniqueFd& fd, FileStamp& stamp)>;

// A payload stored on a device: its file, and the source as it was read
// (the stored bytes are exactly its size), still open to be looked at.
struct StoredPayload
{
    std::string file;
    FileStamp source;
    UniqueFd opened;
};

// The state of one running transfer.
class TransferRun
{
public:
    TransferRun(Bridge& bridge, std::shared_ptr<Operation> op);

    Operation& op() { return *m_op; }
    // Preparing phase: the item count and the total bytes.
    void begin(const std::vector<SourceItem>& items);
    void fail(const SourceItem& item, uint32_t code, FailReason reason = FailReason::Unknown);
    void failRest(const std::vector<SourceItem>& items, std::size_t from, uint32_t code);
    void succeed(const SourceItem& item);
    // An item added to a device's table: it counts as moved (a file of
    // records as the records it held), but only until a write of the tables
    // fails (then it is not on the device).
    void arrived(const SourceItem& item, int records = 1);
    // Writes the changed tables (onlyIfDue: when their time has come); a
    // failed write fails the items arrived since the last one.
    void saveTables(TableSaver& saver, const std::vector<Device*>& devices, bool onlyIfDue);
    // A failure (a read, a write, no room) on a device that cannot be
    // reached any more is the loss of that device (reported as unplugged):
    // CodeDeviceGone.
    uint32_t lossOr(uint32_t code, const std::vector<Device*>& devices);
    void noteSkippedTranscode() { m_transcodeSkipped = true; }
    // Copies an open file, as its stamp (stampOfOpen) says it was, into a
    // new payload or PC file: 0 or the code (CodeChangedWhileRead when the
    // source changed meanwhile).
    uint32_t copy(int from, int to, const FileStamp& source, const std::vector<Device*>& devices);
    // Stores the payload of items[index] on `to`: opens the source, takes
    // room on `to` for its size as opened, creates a payload of `type` under
    // `name`, copies exactly that many bytes and commits it (stored: its file
    // name, and the source's stamp). On a failure the room is given back,
    // nothing of the payload stays and the item fails by name: also when it
    // does not fit or the source changed while it was read, and the run goes
    // on; a cancel or an unplug fails the items after it too (RunStopped).
    PayloadOutcome storePayload(const std::vector<SourceItem>& items, std::size_t index, const PayloadSource& source,
                                Device& to, int type, const std::string& name, const std::vector<Device*>& devices,
                                StoredPayload& stored);
    // Counts bytes moved without a copy (records): progress, pause, throttle,
    // unplug; false when the run must stop.
    bool advance(int64_t bytes, const std::vector<Device*>& devices) { return step(bytes, devices); }
    // Whether the run must stop before the next item, and why.
    uint32_t stopReason(const std::vector<Device*>& devices) const;
    DevBridgeStatus finish(Place place);
    uint32_t status() const { return m_status; }
    void setStatus(uint32_t code) { m_status = code; }

private:
    using Clock = std::chrono::steady_clock;
    // After every copied step: progress, pause, throttle, cancel, unplug.
    bool step(int64_t bytes, const std::vector<Device*>& devices);
    // copy() without the look whether the devices are still in place.
    uint32_t copySteps(int from, int to, const FileStamp& source, const std::vector<Device*>& devices);
    // Whether a device (but `except`) cannot be reached where it was any
    // more; it is then reported lost.
    bool lost(const std::vector<Device*>& devices, const Device* except = nullptr);

    Bridge& m_bridge;
    std::shared_ptr<Operation> m_op;
    uint32_t m_status = 0;
    bool m_transcodeSkipped = false;
    std::vector<std::tuple<int, std::wstring, int>> m_unsaved; // arrived since the tables were last written
    int64_t m_done = 0;
    Clock::time_point m_started = Clock::now();
};

// Turns the ids of a source side into items: a category gives all its
// items, a container its members, a record itself with its children.
// Each device item is listed once, with every container it was reached
// through. Ids that cannot be used are failed on run.
void expandSources(Bridge& bridge, const std::list<CKvID>& ids, std::vector<SourceItem>& items, TransferRun& run);

// Adds one record tree to a records category at once; returns its key.
int32_t addTree(Category& category, RecordTree tree, int32_t parent);

// Collects new items per category and writes each table once in a while.
class TableSaver
{
public:
    void changed(const std::shared_ptr<Category>& category) { m_dirty.insert(category); }
    // Whether the tables are to be written now (every few seconds).
    bool due() const;
    // 0 or the code of the first failed write.
    uint32_t save();

private:
    std::set<std::shared_ptr<Category>> m_dirty;
    std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();
};

std::wstring baseName(const std::string& path);

} // namespace devbridge
