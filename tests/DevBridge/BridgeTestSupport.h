#pragma once

// Helpers of the device-library tests: a sink that records events, ids by
// segments, and one-key attribute reads.

#include "DevBridge.h"
#include "DevBridgeTestControl.h"
#include "support/DeviceFixture.h"
#include "support/TestEnv.h"

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace devbridgetests {

struct Event
{
    int device;
    int event;
};

class RecordingSink : public IKvSink
{
public:
    int onEvent(const CKvID& device, int event) override;
    std::vector<Event> events() const;
    // Runs inside onEvent, on the library's thread.
    std::function<void(int device, int event)> during;

private:
    mutable std::mutex m_mutex;
    std::vector<Event> m_events;
};

CKvID id(std::initializer_list<int32_t> segments);
std::wstring text(const CKvID& id, const std::wstring& key);
int64_t number(const CKvID& id, const std::wstring& key);
std::vector<int32_t> children(const CKvID& parent, const std::wstring& kind = L"");

// The progress record of an operation.
TaskProgressRecord progress(int op);
// The download history's record of a task; a blank one (task id -1) when it has none.
DownloadRecord downloadRecord(int32_t taskId);
// Waits until the operation has moved at least bytes (it then waits in a pause).
void waitForBytes(int op, int64_t bytes);
// The failed item names of every type of a result.
std::list<std::wstring> failedNames(const OperationResult& result);
// Every failed name with the reason the library told for it (Unknown: none).
std::map<std::wstring, FailReason> failedReasons(const OperationResult& result);
// The regular files below folder, sorted.
std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder);
// The bytes of each regular file below folder.
std::multiset<std::string> contentsOf(const std::filesystem::path& folder);
// Every file below folder whose name marks an unfinished write.
std::vector<std::filesystem::path> partialFiles(const std::filesystem::path& folder);

// Writes the fixture, then opens it: devices root, manual events, Init, one step.
void startLibrary(RecordingSink& sink, const testsupport::DeviceFixture& fixture);
// Opens the devices as they are on disk, without writing the fixture first.
void openLibrary(IKvSink& sink, const testsupport::DeviceFixture& fixture);

} // namespace devbridgetests
