#pragma once

// The log of every entry-point call with its arguments, in call order
// across threads, kept for the test-control interface (bounded). Only a
// process that asks for it keeps one: a log switched off records nothing.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace devbridge {

struct CallRecord
{
    uint64_t serial = 0;
    std::string function; // "DevBridge_GetAttributes"
    std::wstring arguments;
    uint64_t thread = 0;
};

class CallRecordLog
{
public:
    // The most records kept; older ones are dropped.
    static constexpr std::size_t Limit = 20000;

    explicit CallRecordLog(bool enabled) : m_enabled(enabled) { }

    // Whether records are kept: callers make a record's text only then.
    bool enabled() const { return m_enabled; }
    void add(const char* function, std::wstring arguments);
    std::vector<CallRecord> records() const;
    void clear();

private:
    const bool m_enabled;
    mutable std::mutex m_mutex;
    std::deque<CallRecord> m_records;
    uint64_t m_serial = 0;
};

} // namespace devbridge
