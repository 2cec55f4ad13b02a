// The device page as a person sees it, driven by the folder-device library's
// own events as the main window routes them: a device plugged in before the
// start, a second one plugged in and out while the page runs. Pictures of the
// pages, the menu and the information dialog go to the test's temp folder and,
// when TESSARIN_SCREENSHOT_DIR is set, there too.

#include "DevicePageEnv.h"
#include "core/controller/DataCategory.h"
#include "device/CategoryTypeBtn.h"
#include "device/CategoryTypePage.h"
#include "device/DevCategory.h"
#include "device/DevMgrPage.h"
#include "device/DeviceMenu.h"
#include "device/SwitchBar.h"
#include "widgets/DeviceInfoDialog.h"
#include "widgets/Tab.h"

#include "support/PopupAnswerer.h"
#include "support/QtWait.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QImage>
#include <QSettings>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Saves a picture of the widget and checks that it shows something.
void screenshot(QWidget* widget, const QString& name)
{
    const QImage image = testsupport::saveScreenshot(widget, name);
    ASSERT_FALSE(image.isNull()) << name.toStdString();
    EXPECT_GE(testsupport::distinctColours(image, 12), 12) << name.toStdString() << " looks blank";
}

CDevAction* menuRow(CDeviceBtn* button, int dev)
{
    button->rebuildMenu();
    for (QAction* action : button->menu()->actions()) {
        if (action->data().toInt() == dev)
            return qobject_cast<CDevAction*>(action);
    }
    return nullptr;
}

bool gridLoaded(CCategoryPage* page)
{
    for (int category : {CT_Audio, CT_Picture, CT_Video, CT_Contact, CT_Message, CT_App, CT_Podcast, CT_MoreDisplay}) {
        if (!page->grid()->pendingTypes(category).isEmpty())
            return false;
    }
    return true;
}

// The device page in its window, receiving the controller's device events
// the way the main window passes them on.
struct RunningPage
{
    RunningPage()
    {
        testsupport::FixtureDevice& anna = *(first = &env.addDevice(1, "Anna"));
        anna.set("Device", "TotalDataCapacity", "64000000").set("Device", "AmountDataAvailable", "20000000");
        anna.set("Device", "ModelNumber", "MN482").set("Device", "HardwareModel", "D101AP");
        anna.set("Device", "RegionInfo", "ZD/A").set("Device", "DeviceID", "00008101-000A3C1E0E90001E");
        for (int i = 0; i < 20; ++i)
            anna.addMedia(DT_Photo, "photo" + std::to_string(i) + ".jpg", std::string(500000, 'p'));
        for (int i = 0; i < 10; ++i)
            anna.addMedia(DT_MusicAllSong, "song" + std::to_string(i) + ".mp3", std::string(1000000, 's'));
        anna.addContact("Ada", "Lovelace");
        anna.addContact("Alan", "Turing");
        anna.addContact("Grace", "Hopper");
        env.harness.start();
        CCategoryTypePage::initDelayMs = 0;

        window.resize(1100, 760);
        page = new CDevMgrPage(&window);
        page->resize(window.size());
        events.during = [this](const controllertest::Delivery& d) {
            if (d.event != -1)
                return; // each event once, in its one-argument form
            if (d.signal == "insert") {
                page->showConnecting(d.device);
            } else if (d.signal == "ready") {
                page->addDevice(d.device);
                if (isDeviceNotReady(d.device))
                    page->removeDevice(d.device);
            } else {
                page->removeDevice(d.device);
            }
        };
        events.subscribeAll(false);
        window.show();
    }

    // One look of the library for plugged and unplugged devices; the page
    // has handled the events when it returns.
    void step()
    {
        const size_t before = events.count();
        env.harness.step();
        testsupport::waitUntil([&] { return events.count() > before; });
        QCoreApplication::processEvents();
    }

    CCategoryPage* shownCategoryPage() const
    {
        return qobject_cast<CCategoryPage*>(page->categories()->currentWidget());
    }

    int shownPage() const { return page->pageStack()->currentIndex(); }

    DevicePageEnv env;
    testsupport::FixtureDevice* first;
    MainWindowDouble window;
    CDevMgrPage* page;
    controllertest::Subscriber events;
};

TEST(Screenshots, DevicePageOverFolderDevices)
{
    RunningPage p;
    ASSERT_EQ(p.shownPage(), CDevMgrPage::NoDevice);
    screenshot(&p.window, QStringLiteral("device-page-no-device.png"));

    // The device plugged in before the start: connecting, then the 1-Click page.
    p.step();
    ASSERT_EQ(p.shownPage(), CDevMgrPage::OneClick);
    EXPECT_TRUE(p.page->switchBar()->isVisible());
    CDeviceBtn* deviceButton = p.page->switchBar()->deviceButton();
    EXPECT_EQ(deviceButton->text(), QStringLiteral("Anna"));

    // The device button shows the grid, which fills in with its counts.
    deviceButton->click();
    ASSERT_EQ(p.shownPage(), CDevMgrPage::Categories);
    CCategoryPage* anna = p.shownCategoryPage();
    ASSERT_NE(anna, nullptr);
    ASSERT_TRUE(testsupport::waitUntil([&] { return gridLoaded(anna); }));
    EXPECT_EQ(anna->grid()->button(CT_Picture)->nameCaption(), QStringLiteral("Photo (20)"));
    EXPECT_EQ(anna->grid()->button(CT_Audio)->nameCaption(), QStringLiteral("Audio (10)"));
    EXPECT_EQ(anna->grid()->button(CT_Contact)->nameCaption(), QStringLiteral("Contact (3)"));
    CCategoryTypeBtn* audio = anna->grid()->button(CT_Audio);
    ASSERT_TRUE(testsupport::waitUntil([&] { return audio->animationFrame() == 7; }));
    screenshot(&p.window, QStringLiteral("device-page-grid.png"));

    bool menuShown = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* menu = QApplication::activePopupWidget()) {
            menuShown = true;
            screenshot(menu, QStringLiteral("device-menu.png"));
            menu->close();
        }
    });
    deviceButton->showDeviceMenu();
    EXPECT_TRUE(menuShown);

    // The information dialog from the menu row, filled from the device folder.
    testsupport::PopupAnswerer answerer;
    QStringList facts;
    answerer.answerNext(testsupport::PopupAnswer::run([&](QWidget* popup) {
        auto* dialog = qobject_cast<DeviceInfoDialog*>(popup);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(testsupport::waitUntil([&] { return !dialog->shownFacts().contains(QStringLiteral("--")); }));
        // The legend re-lays itself out once its texts are in.
        QCoreApplication::processEvents();
        facts = dialog->shownFacts();
        screenshot(dialog, QStringLiteral("device-info-dialog.png"));
        dialog->reject();
    }));
    CDevAction* row = menuRow(deviceButton, 1);
    ASSERT_NE(row, nullptr);
    row->firstClicked();
    ASSERT_EQ(answerer.count(), 1);
    QSettings written(QString::fromStdString((p.env.harness.fixture.root() / "device1" / "device.ini").string()),
                      QSettings::IniFormat);
    const QStringList keys{"DeviceName", "PhoneNumber", "DeviceGeneralType", "ProductType",   "SerialNumber",
                           "DeviceID",   "ModelNumber", "ProductVersion",    "HardwareModel", "RegionInfo"};
    ASSERT_EQ(facts.size(), keys.size());
    int compared = 0;
    for (int i = 0; i < keys.size(); ++i) {
        const QString value = written.value(QStringLiteral("Device/") + keys[i]).toString();
        if (value.isEmpty())
            continue;
        EXPECT_EQ(facts[i], value) << keys[i].toStdString();
        ++compared;
    }
    EXPECT_GE(compared, 8);
    EXPECT_EQ(facts[0], QStringLiteral("Anna"));
    EXPECT_EQ(facts[8], QStringLiteral("D101AP"));

    // A second device plugged in while the grid is shown gets its page
    // behind the shown one.
    testsupport::FixtureDevice& ben = p.env.addDevice(2, "Ben");
    ben.set("Device", "ProductType", "iPad4,1").set("Device", "DeviceGeneralType", "iPad");
    ben.addContact("Barbara", "Liskov");
    ben.write();
    p.step();
    if (p.page->categories()->pagesOf(2).isEmpty())
        p.step(); // inserted and ready may come with separate looks
    ASSERT_EQ(p.page->categories()->pagesOf(2).size(), 1);
    EXPECT_EQ(p.shownPage(), CDevMgrPage::Categories);
    EXPECT_EQ(p.page->currentCategoryDevice(), 1);
    EXPECT_EQ(deviceButton->menu()->actions().size(), 2);

    // Chosen in the menu, its grid comes to the front and loads.
    CDevAction* benRow = menuRow(deviceButton, 2);
    ASSERT_NE(benRow, nullptr);
    benRow->trigger();
    EXPECT_EQ(p.page->currentCategoryDevice(), 2);
    EXPECT_EQ(deviceButton->text(), QStringLiteral("Ben"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return gridLoaded(p.shownCategoryPage()); }));
    EXPECT_EQ(p.shownCategoryPage()->grid()->button(CT_Contact)->nameCaption(), QStringLiteral("Contact (1)"));
    screenshot(&p.window, QStringLiteral("device-page-second-device.png"));

    // Unplugged again: the first device's grid is shown and selected.
    ben.setConnected(false);
    p.step();
    EXPECT_TRUE(p.page->categories()->pagesOf(2).isEmpty());
    EXPECT_EQ(p.shownPage(), CDevMgrPage::Categories);
    EXPECT_EQ(p.page->currentCategoryDevice(), 1);
    EXPECT_EQ(p.shownCategoryPage(), anna);
    EXPECT_TRUE(p.page->switchBar()->isVisible());
    EXPECT_EQ(deviceButton->text(), QStringLiteral("Anna"));

    // The last device leaving brings back the no-device page without the bar.
    p.first->setConnected(false);
    p.step();
    EXPECT_EQ(p.shownPage(), CDevMgrPage::NoDevice);
    EXPECT_FALSE(p.page->switchBar()->isVisible());
    EXPECT_TRUE(p.page->categories()->pagesOf(1).isEmpty());
}

} // namespace
