#pragma once

// What the content tests over folder devices share: encoded pictures for
// the fixtures, and a gate that holds a device read until the test lets it go.

#include "ViewerDoubles.h"

#include "KvID.h"

#include <QColor>
#include <QSize>

#include <atomic>
#include <string>
#include <thread>

namespace contenttest {

// A PNG picture of one colour.
std::string pngBytes(QSize size, const QColor& colour);

// Holds the device library's reads of one attribute of one item (through
// its test control) until release() lets them go; release() returns at once
// and lets the read go once it waits, from a thread of its own.
class ReadGate
{
public:
    ReadGate(const CKvID& item, const std::wstring& key);
    ~ReadGate();
    ReadGate(const ReadGate&) = delete;
    ReadGate& operator=(const ReadGate&) = delete;

    void release();
    // Whether a read was waiting when it was let go.
    bool metReader() const { return m_met.load(); }

private:
    std::thread m_releaser;
    std::atomic<bool> m_met{false};
};

} // namespace contenttest
