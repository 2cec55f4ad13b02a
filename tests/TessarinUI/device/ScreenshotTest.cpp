// The device page as a person sees it, over a folder device: the switch
// bar, the loaded category grid, the device menu and the information
// dialog, saved as pictures in the build's test output folder.

#include "CategoryTypePage.h"
#include "DataCategory.h"
#include "DevCategory.h"
#include "DevMgrPage.h"
#include "DeviceMenu.h"
#include "DeviceInfoDialog.h"
#include "DevicePageEnv.h"
#include "SwitchBar.h"
#include "Tab.h"

#include "support/QtWait.h"

#include <QApplication>
#include <QTimer>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

void save(QWidget* widget, const QString& name)
{
    const QImage image = widget->grab().toImage();
    ASSERT_FALSE(image.isNull());
    ASSERT_TRUE(image.save(DevicePageEnv::screenshotPath(name)));
}

TEST(Screenshots, GridOfAReadyDeviceAndItsInformation)
{
    DevicePageEnv env;
    testsupport::FixtureDevice& device = env.addDevice(1, "Anna's iPhone");
    device.set("Device", "TotalDataCapacity", "64000000").set("Device", "AmountDataAvailable", "20000000");
    for (int i = 0; i < 20; ++i)
        device.addMedia(17, "photo" + std::to_string(i) + ".jpg", std::string(500000, 'p'));
    for (int i = 0; i < 10; ++i)
        device.addMedia(0, "song" + std::to_string(i) + ".mp3", std::string(1000000, 's'));
    env.addDevice(2, "Ben's iPad").set("Device", "ProductType", "iPad4,1");
    env.start();
    CCategoryTypePage::initDelayMs = 0;

    CMainWin window;
    window.resize(1100, 760);
    auto* page = new CDevMgrPage(&window);
    page->resize(window.size());
    window.show();
    save(&window, QStringLiteral("device-page-no-device.png"));
    page->showConnecting(1);
    save(&window, QStringLiteral("device-page-connecting.png"));
    for (int dev : {1, 2}) {
        env.setReady(dev, true);
        page->addDevice(dev);
    }
    page->switchBar()->swithTo(2);
    ASSERT_EQ(page->pageStack()->currentIndex(), 2);
    auto* category = qobject_cast<CCategoryPage*>(page->categories()->currentWidget());
    ASSERT_NE(category, nullptr);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        CCategoryTypePage* grid = category->grid();
        return grid->pendingTypes(CT_Picture).isEmpty() && grid->pendingTypes(CT_Audio).isEmpty();
    }));
    save(&window, QStringLiteral("device-page-grid.png"));

    bool menuShown = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* menu = QApplication::activePopupWidget()) {
            menuShown = true;
            save(menu, QStringLiteral("device-menu.png"));
            menu->close();
        }
    });
    page->switchBar()->deviceButton()->showDeviceMenu();
    EXPECT_TRUE(menuShown);

    DeviceInfoDialog dialog(1, &window);
    dialog.show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return dialog.deviceNameText() == QStringLiteral("Anna's iPhone"); }));
    // The legend re-lays itself out once its texts are in.
    QCoreApplication::processEvents();
    save(&dialog, QStringLiteral("device-info-dialog.png"));
}

} // namespace
