#pragma once

// What the content tests over folder devices share: encoded pictures for
// the fixtures, and a gate that holds a device read until the test lets it go.

#include "TessarinUI/widgets/PlaceholderRes.h"
#include "ViewerDoubles.h"

#include "KvID.h"

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QStringList>

#include <atomic>
#include <string>
#include <thread>

class QWidget;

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
