#pragma once

// What the device page tests share: a private installation whose res folder
// is the build's resource tree (usage actions recorded by the statistics
// stand-in), the device controller over folder devices, and a stand-in for
// the main window that owns the pages' tasks. Like main, it registers the
// core meta types.

#include "ControllerHarness.h"
#include "TessarinUI/widgets/MainWinDouble.h"
#include "TessarinUI/widgets/PlaceholderRes.h"

#include <string>

class DevicePageEnv
{
public:
    DevicePageEnv();

    // A device on iOS 10.3 (or the version given) with trust given.
    testsupport::FixtureDevice& addDevice(int index, const std::string& name, const std::string& version = "10.3");
    // Writes the devices, starts the controller, lets the library see them
    // and empties the ready list, so that tests decide which are ready.
    void start();
    void setReady(int device, bool ready);
    QStringList usageActions() const { return res.usageActions(); }

    PlaceholderRes res;
    controllertest::ControllerHarness harness;
};
