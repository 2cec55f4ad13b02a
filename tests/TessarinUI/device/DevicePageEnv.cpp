/*
 * Builds the setting in which the device menu and device page tests run. The constructor replaces
 * the private installation's res folder with a link to the build's resources. Devices are added
 * next, then start() runs the controller over them and marks each one not ready, and from there
 * setReady() lists or unlists single devices.
 */
#include "DevicePageEnv.h"

#include "core/settings/ResourceFiles.h"
#include "core/tasks/CoreMetaTypes.h"
#include "core/tasks/SyncUI.h"

#include "support/QtWait.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

DevicePageEnv::DevicePageEnv()
{
    registerCoreMetaTypes();
    // The empty placeholder res folder gives way to the build's images.
    const QString root = res.resFile(QString()).chopped(4);
    // QFile::link() does not replace an existing entry, so the folder has to go first.
    QDir(root + QStringLiteral("/res")).removeRecursively();
    EXPECT_TRUE(QFile::link(QStringLiteral(TESSARIN_TEST_RES_DIR), root + QStringLiteral("/res")));
}

testsupport::FixtureDevice& DevicePageEnv::addDevice(int index, const std::string& name, const std::string& version)
{
    testsupport::FixtureDevice& device = harness.addDevice(index, name);
    device.set("Device", "ProductVersion", version);
    return device;
}

void DevicePageEnv::start()
{
    harness.start();
    harness.step();
    for (int device : harness.controller().getDevList(-1))
        harness.controller().updateReadyList(device, true);
}

QStringList DevicePageEnv::usageActions() const
{
    QStringList actions;
    for (const QString& action : res.usageActions()) {
        if (!action.startsWith(QStringLiteral("itunes_backup/trigger/")))
            actions << action;
    }
    return actions;
}

void DevicePageEnv::setReady(int device, bool ready)
{
    // The flag of updateReadyList() means removal, hence the negation.
    harness.controller().updateReadyList(device, !ready);
}
