#pragma once

// What the device page tests share: a private installation whose res folder
// is the build's resource tree (usage actions recorded by the statistics
// stand-in), the device controller over folder devices, and a stand-in for
// the main window that owns the pages' tasks.

#include "ControllerHarness.h"
#include "core/tasks/SyncTaskMgr.h"
#include "TessarinUI/widgets/PlaceholderRes.h"

#include <QWidget>

#include <string>

// The main window as the device page sees it: found by class name, owner of
// the grid's tasks, receiver of the title-icon signal.
class CMainWin : public QWidget, public CThreadOwerObj
{
    Q_OBJECT

public:
    QList<bool> titleIcons;

signals:
    void sigShowTitleIcon(bool show);
    void sigAboutToQuit();
};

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
