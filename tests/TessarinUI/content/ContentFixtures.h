#pragma once

// What the content tests over folder devices share: encoded pictures for
// the fixtures, and a named pipe that holds a device read until the test
// lets it go.

#include "ViewerDoubles.h"

#include <QColor>
#include <QSize>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

namespace contenttest {

// A PNG picture of one colour.
std::string pngBytes(QSize size, const QColor& colour);

// A named pipe at path: a reader of the device library that opens it waits
// until release() opens and closes the writing end (from a thread of its
// own, so the caller never blocks). The reader then finds no regular file,
// so its value reads as empty.
class FifoGate
{
public:
    explicit FifoGate(std::filesystem::path path);
    ~FifoGate();
    FifoGate(const FifoGate&) = delete;
    FifoGate& operator=(const FifoGate&) = delete;

    void release();
    // Whether the writing end was opened: a reader was waiting then.
    bool metReader() const { return m_met.load(); }

private:
    std::filesystem::path m_path;
    std::thread m_writer;
    std::atomic<bool> m_met{false};
};

} // namespace contenttest
