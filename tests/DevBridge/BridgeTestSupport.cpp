#include "BridgeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace devbridgetests {

int RecordingSink::onEvent(const CKvID& device, int event)
{
    {
        // The lock ends before during is called. The mutex is not recursive, so a callback that
        // reads events() would deadlock if it were still held.
        std::lock_guard lock(m_mutex);
        m_events.push_back({device.toInt(), event});
    }
    // The event is already recorded here, so the callback finds it in events(). The member is read
    // without the lock and must be set before events can arrive.
    if (during)
        during(device.toInt(), event);
    return 0;
}

std::vector<Event> RecordingSink::events() const
{
    std::lock_guard lock(m_mutex);
    return m_events;
}

CKvID id(std::initializer_list<int32_t> segments)
{
    CKvID out;
    for (int32_t s : segments)
        out.append(CKvID(s));
    return out;
}

std::wstring text(const CKvID& id, const std::wstring& key)
{
    std::list<CKvVarValue> values;
    EXPECT_EQ(DevBridge_GetAttributes(id, {key}, &values), 0u);
    if (values.size() != 1 || !values.front().wstr())
        return L"<none>";
    return values.front().wstr();
}

int64_t number(const CKvID& id, const std::wstring& key)
{
    std::list<CKvVarValue> values;
    EXPECT_EQ(DevBridge_GetAttributes(id, {key}, &values), 0u);
    if (values.size() != 1)
        return -1;
    // Both widths are accepted, so a test need not know how a key is stored. A stored -1 looks the
    // same as a missing value.
    if (const int64_t* v = values.front().int64Ptr())
        return *v;
    if (const int32_t* v = values.front().int32Ptr())
        return *v;
    return -1;
}

std::vector<int32_t> children(const CKvID& parent, const std::wstring& kind)
{
    std::list<CKvID> list;
    EXPECT_EQ(DevBridge_GetChildren(parent, kind, &list, CKvID(0)), 0u);
    std::vector<int32_t> out;
    for (const CKvID& c : list)
        out.push_back(c.toInt());
    return out;
}

TaskProgressRecord progress(int op)
{
    TaskProgressRecord record;
    record.reset();
    EXPECT_EQ(DevBridge_GetProgress(&record, CKvID(op)), 0u);
    return record;
}

DownloadRecord downloadRecord(int32_t taskId)
{
    std::list<DownloadRecord> history;
    EXPECT_EQ(DevBridge_GetDownloadHistory(&history), 0u);
    for (const DownloadRecord& r : history)
        if (r.taskId == taskId)
            return r;
    return {};
}

void waitForBytes(int op, int64_t bytes)
{
    // A failed progress read counts as not there yet, since the operation may only just be
    // starting on another thread. The loop has no other end, so bytes must be an amount that the
    // operation reaches.
    for (;;) {
        TaskProgressRecord record;
        record.reset();
        if (DevBridge_GetProgress(&record, CKvID(op)) == 0 && record.done >= bytes)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::list<std::wstring> failedNames(const OperationResult& result)
{
    std::list<std::wstring> out;
    for (const auto& [type, names] : result.failedPerType)
        out.insert(out.end(), names.begin(), names.end());
    return out;
}

std::map<std::wstring, FailReason> failedReasons(const OperationResult& result)
{
    std::map<std::wstring, FailReason> out;
    for (const auto& [type, names] : result.failedPerType) {
        const auto told = result.failedReasons.find(type);
        for (const std::wstring& name : names) {
            FailReason reason = FailReason::Unknown;
            if (told != result.failedReasons.end())
                if (const auto it = told->second.find(name); it != told->second.end())
                    reason = it->second;
            // The map is keyed by name alone: when two types fail an item of the same name, the
            // type visited later sets the reason.
            out[name] = reason;
        }
    }
    return out;
}

std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> out;
    if (std::filesystem::exists(folder))
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
            if (e.is_regular_file())
                out.push_back(e.path());
    // Directory iteration has no fixed order, so the paths are sorted to make results comparable.
    std::sort(out.begin(), out.end());
    return out;
}

std::multiset<std::string> contentsOf(const std::filesystem::path& folder)
{
    // A multiset keeps duplicates, so two files with equal bytes count as two.
    std::multiset<std::string> bytes;
    for (const std::filesystem::path& file : filesIn(folder))
        bytes.insert(testsupport::readFileBytes(file));
    return bytes;
}

std::vector<std::filesystem::path> partialFiles(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> out;
    if (!std::filesystem::exists(folder))
        return out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        // rfind with position 0 matches only at the start of the name, so "a.part-1" is not
        // counted.
        if (name.rfind(".part-", 0) == 0 || name.rfind(".tessarin-part-", 0) == 0 || name.rfind(".tmp-", 0) == 0)
            out.push_back(e.path());
    }
    return out;
}

void startLibrary(RecordingSink& sink, const testsupport::DeviceFixture& fixture)
{
    fixture.write();
    openLibrary(sink, fixture);
}

void openLibrary(IKvSink& sink, const testsupport::DeviceFixture& fixture)
{
    // The root and the manual mode are set before Init, so they hold from the library's first look
    // at the devices.
    devbridgetest::setDevicesRoot(fixture.root().string());
    devbridgetest::setManualEvents(true);
    ASSERT_EQ(DevBridge_Init(&sink), 0u);
    devbridgetest::stepEvents();
}

} // namespace devbridgetests
