#pragma once

// What the content tests over folder devices share: encoded pictures for
// the fixtures, and a named pipe that holds a device read until the test
// lets it go.

#include "ViewerDoubles.h"
#include "TessarinUI/widgets/PlaceholderRes.h"

#include <QColor>
#include <QPoint>
#include <QStringList>
#include <QSize>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

class QWidget;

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

// A double click as the window system delivers it: press, release, double
// click, release.
void doubleClick(QWidget* widget, const QPoint& at);

// Switches the program to German (the build's catalogue) and retranslates
// every window part, then gives each source text its German text; the
// translator is removed again afterwards (the parts keep their German
// texts until the next retranslation).
QStringList inGerman(const QStringList& sources);

// A private installation with the build's images, the shipped config.ini
// and the recording usage-statistics library (usageActions()).
class ShippedProgram : public PlaceholderRes
{
public:
    ShippedProgram();
};

} // namespace contenttest
