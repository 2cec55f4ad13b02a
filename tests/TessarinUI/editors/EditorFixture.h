#pragma once

// A folder device for the editor tests, plugged in through the device
// controller, and the way a page runs an editor: exec() with the user's
// actions done once the dialog's loop runs.

#include "ControllerHarness.h"
#include "DataType.h"
#include "DeviceReads.h"
#include "widgets/FakeDlg.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>

namespace editortest {

constexpr int Device = 1;

inline CKvID category(int type)
{
    return controllertest::makeId({Device, type});
}

inline CKvID item(int type, int32_t key)
{
    return controllertest::makeId({Device, type, key});
}

// Runs dialog as a page does and answers exec()'s result.
inline int runDialog(CFakeDlg& dialog, const std::function<void()>& actions)
{
    QTimer::singleShot(0, &dialog, actions);
    return dialog.exec();
}

class EditorDevice
{
public:
    EditorDevice();

    // Writes the device, plugs it in and waits until it is ready.
    void plugIn();
    // Unplugs and plugs the device in again: what was not committed is gone.
    void replug();

    controllertest::ControllerHarness harness;
    testsupport::FixtureDevice& phone;
    QWidget page; // where a detail page would hold the dialogs
};

} // namespace editortest
