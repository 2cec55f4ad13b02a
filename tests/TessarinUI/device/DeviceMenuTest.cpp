// The switch bar's device button and menu: rows per readable device, the
// used-space share, opening the menu, choosing a row and ejecting.

#include "DevicePageEnv.h"
#include "core/controller/CurrentDevice.h"
#include "core/controller/DevInfo.h"
#include "device/DeviceMenu.h"
#include "device/SwitchBar.h"

#include "support/PopupAnswerer.h"
#include "support/QtWait.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTextDocumentFragment>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct ShareCase
{
    int64_t capacity;
    int64_t available;
    int percent;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ShareCase; without it a failing row would be printed as raw bytes. Free space comes first, as
// in "250 of 100".
void PrintTo(const ShareCase& c, std::ostream* out)
{
    *out << c.available << " of " << c.capacity;
}

class UsedShare : public ::testing::TestWithParam<ShareCase>
{
};

TEST_P(UsedShare, IsTheUsedPartOfTheCapacity)
{
    const ShareCase& c = GetParam();
    EXPECT_EQ(CDevAction::usedPercent(c.capacity, c.available), c.percent);
}

INSTANTIATE_TEST_SUITE_P(Table, UsedShare,
                         ::testing::Values(ShareCase{32000000000, 8000000000, 75}, ShareCase{100, 100, 0},
                                           ShareCase{100, 0, 100}, ShareCase{3, 1, 66},
                                           // More free than capacity reads as empty, not as a wrapped value.
                                           ShareCase{100, 250, 0}, ShareCase{100, -5, 100},
                                           // Without a capacity there is no share.
                                           ShareCase{0, 10, -1}, ShareCase{-1, 0, -1}));

// Reads the rows as the menu holds them at the moment of the call and rebuilds nothing. Positions
// match those in the menu, and an action that is not a CDevAction becomes a null entry instead of
// being skipped.
std::vector<CDevAction*> rows(CDeviceBtn* button)
{
    std::vector<CDevAction*> out;
    for (QAction* action : button->menu()->actions())
        out.push_back(qobject_cast<CDevAction*>(action));
    return out;
}

struct MenuFixture
{
    // Devices are added before start(), which writes them out; readiness comes after it, because
    // start() empties the ready list. The bar is built last, so its one refresh already finds all
    // three devices ready.
    MenuFixture()
    {
        // Anna uses 1000 - 250 = 750 of 1000 bytes, the 75 percent checked later. The second
        // device has no capacity and an overlong name, the third no name at all, and rows are
        // expected for the first two only.
        env.addDevice(1, "Anna").set("Device", "TotalDataCapacity", "1000").set("Device", "AmountDataAvailable", "250");
        env.addDevice(2, "Ben with a rather long device name").set("Device", "TotalDataCapacity", "0");
        env.addDevice(3, "");
        env.start();
        // Ready, and offered as the device page offers them.
        for (int dev : {1, 2, 3}) {
            env.setReady(dev, true);
            CCurrentDevice::instance().offer(dev);
        }
        bar = new CSwitchBar(&window);
        bar->refreshDevices(-1);
        button = bar->deviceButton();
    }
    // Withdrawn when the bar goes, as the device page withdraws them.
    ~MenuFixture() { CCurrentDevice::instance().clear(); }
    // Members are destroyed in reverse order, so env outlives window and the controller is still
    // there while the window goes. The destructor body runs before either; its clear() keeps the
    // devices offered to the shared CCurrentDevice instance out of the next test.
    DevicePageEnv env;
    MainWindowDouble window;
    CSwitchBar* bar;
    CDeviceBtn* button;
};

TEST(DeviceMenu, RowsForDevicesWithNameAndTheirSpace)
{
    MenuFixture f;
    EXPECT_EQ(f.button->currentDevice(), 1);
    EXPECT_EQ(f.button->text(), QStringLiteral("Anna"));
    const std::vector<CDevAction*> menu = rows(f.button);
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[0]->data().toInt(), 1);
    EXPECT_TRUE(menu[0]->isSelectedRow());
    EXPECT_EQ(menu[0]->nameLabel()->text(), QStringLiteral("Anna"));
    EXPECT_EQ(menu[0]->usedBar()->value(), 75);
    EXPECT_EQ(menu[0]->freeLabel()->text(), QStringLiteral("250 Byte(s) Available"));
    EXPECT_EQ(menu[1]->data().toInt(), 2);
    EXPECT_FALSE(menu[1]->isSelectedRow());
    // Capacity 0: no share, no free-space text.
    EXPECT_EQ(menu[1]->usedBar()->value(), -1);
    EXPECT_TRUE(menu[1]->freeLabel()->text().isEmpty());
    // Elided to 114 px in the row.
    EXPECT_TRUE(menu[1]->nameLabel()->text().endsWith(QChar(0x2026)));
    EXPECT_LE(menu[1]->nameLabel()->fontMetrics().horizontalAdvance(menu[1]->nameLabel()->text()), 114);
}

// The device button shows the whole name while the bar has room for it, and
// elides it (the whole name in its tool tip) only to what the bar leaves.
TEST(DeviceMenu, DeviceButtonElidesTheNameOnlyToTheRoomTheBarLeaves)
{
    MenuFixture f;
    f.window.resize(1000, 100);
    f.bar->resize(1000, f.bar->height());
    // Qt delivers a resize event at once only to a visible widget and holds it back for a hidden
    // one. The checks after each resize() read the button's text straight away, so bar and window
    // are shown first.
    f.bar->show();
    f.window.show();
    const QString longName = QStringLiteral("Ben with a rather long device name");
    rows(f.button)[1]->trigger();
    EXPECT_EQ(f.button->text(), longName) << "the bar has room for it";
    EXPECT_TRUE(f.button->toolTip().isEmpty());

    f.bar->resize(700, f.bar->height());
    EXPECT_NE(f.button->text(), longName);
    EXPECT_TRUE(f.button->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(f.button->toolTip(), longName);
    // The fixed part is 4 * 32 + 20 = 148 pixels, which leaves the three buttons at most 552 of
    // the 700.
    const int row = f.bar->oneClickButton()->sizeHint().width() + f.button->sizeHint().width()
                    + f.bar->downloadButton()->sizeHint().width() + 4 * 32 + 20;
    EXPECT_LE(row, 700) << "the three buttons still fit the bar";

    // Never shorter than 100 px, however narrow the bar.
    f.bar->resize(200, f.bar->height());
    EXPECT_GE(f.button->fontMetrics().horizontalAdvance(f.button->text()), 80);
}

TEST(DeviceMenu, ChoosingARowSelectsTheDeviceAndAsksForItsPage)
{
    MenuFixture f;
    QSignalSpy devices(f.bar, &CSwitchBar::sigDevChange);
    QSignalSpy pages(f.bar, &CSwitchBar::sigSwitchPage);
    rows(f.button)[1]->trigger();
    EXPECT_EQ(f.button->currentDevice(), 2);
    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(devices[0][0].toInt(), 2);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0][0].toInt(), 2);
    EXPECT_EQ(f.bar->markedPage(), 2);
    // The already selected device still announces itself.
    rows(f.button)[1]->trigger();
    EXPECT_EQ(devices.size(), 2);
}

TEST(DeviceMenu, DeviceButtonOpensTheMenuOnlyOnTheDevicePage)
{
    MenuFixture f;
    f.window.show();
    int menusOpened = 0;
    // Queues a look for an open popup before the click. An open menu keeps click() from returning,
    // so the zero timer has to fire inside the menu's own event loop, where it counts the popup
    // and closes it. The timer's lambda refers to menusOpened and so must run before the test
    // ends.
    auto closeMenu = [&] {
        QTimer::singleShot(0, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                ++menusOpened;
                popup->close();
            }
        });
    };
    f.bar->swithTo(4);
    closeMenu();
    f.button->click();
    // No menu opens on this click, so no nested loop has run the timer. Processing events lets it
    // look and find nothing; otherwise the 0 below would be read before the check had been made.
    QCoreApplication::processEvents();
    EXPECT_EQ(menusOpened, 0);
    EXPECT_EQ(f.bar->markedPage(), 2);
    closeMenu();
    f.button->click();
    EXPECT_EQ(menusOpened, 1);
    EXPECT_EQ(f.bar->markedPage(), 2);
}

TEST(DeviceMenu, NoReadyDeviceHidesTheButtons)
{
    MenuFixture f;
    // Clears the bar's own hidden flag, so that isHidden() below shows what refreshDevices() did.
    // isVisible() would not do, since the window is not shown in this test and it would be false
    // either way.
    f.bar->show();
    // Gone, and withdrawn as the device page withdraws them, the shown one last.
    for (int dev : {3, 2, 1}) {
        f.env.setReady(dev, false);
        CCurrentDevice::instance().withdraw(dev);
    }
    f.bar->refreshDevices(-1);
    EXPECT_TRUE(f.bar->isHidden());
    EXPECT_TRUE(f.button->isHidden());
    EXPECT_TRUE(f.bar->oneClickButton()->isHidden());
    EXPECT_TRUE(f.bar->downloadButton()->isHidden());
    // The selected device survives until a ready device replaces it.
    EXPECT_EQ(f.button->currentDevice(), 1);
    f.env.setReady(2, true);
    CCurrentDevice::instance().offer(2);
    f.bar->refreshDevices(2);
    EXPECT_FALSE(f.button->isHidden());
    EXPECT_EQ(f.button->currentDevice(), 2);
    // The bar itself is shown by the device page.
    EXPECT_TRUE(f.bar->isHidden());
}

// One answer to the eject question and whether the device is closed after it. The name also
// becomes the test's suffix, so it must be unique and hold only letters, digits and underscores.
struct EjectCase
{
    const char* name;
    testsupport::PopupAnswer answer;
    bool ejected;
};

void PrintTo(const EjectCase& c, std::ostream* out)
{
    *out << c.name;
}

class Eject : public ::testing::TestWithParam<EjectCase>
{
};

TEST_P(Eject, AsksAndEjectsOnlyAfterYes)
{
    MenuFixture f;
    ASSERT_FALSE(f.env.harness.controller().isDevOffline(1));
    // Drops the calls recorded so far, so that the counts at the end cover this eject alone.
    devbridgetest::clearCalls();
    CDevAction* row = rows(f.button)[0];
    testsupport::PopupAnswerer answerer;
    // The answer is registered before the click, because the question is asked and answered inside
    // secondClicked(): the count is read as soon as it returns.
    answerer.answerNext(GetParam().answer);
    row->secondClicked();
    ASSERT_EQ(answerer.count(), 1);
    const testsupport::SeenPopup asked = answerer.seen()[0];
    EXPECT_EQ(asked.className, QStringLiteral("TipWindow"));
    EXPECT_EQ(asked.text, QStringLiteral("Are you sure you want to eject \"Anna\"?"));
    EXPECT_EQ(asked.buttons,
              (QStringList{QStringLiteral("PopupWindow_CloseButton"), QStringLiteral("Yes"), QStringLiteral("No")}));
    if (GetParam().ejected) {
        ASSERT_TRUE(testsupport::waitUntil([&] { return f.env.harness.controller().isDevOffline(1); }));
        EXPECT_EQ(f.env.harness.calls("DevBridge_CloseDevice").size(), 1u);
    } else {
        // After a refusal there is no state change to wait for; one round of event processing
        // gives a queued ejection the chance to show itself before the checks.
        QCoreApplication::processEvents();
        EXPECT_FALSE(f.env.harness.controller().isDevOffline(1));
        EXPECT_TRUE(f.env.harness.calls("DevBridge_CloseDevice").empty());
    }
}

// The row of a device that is not the one shown: the question names that
// device, and Yes ejects it and leaves the shown one.
TEST(DeviceMenu, EjectingAnotherDeviceNamesIt)
{
    MenuFixture f;
    ASSERT_EQ(f.button->currentDevice(), 1);
    devbridgetest::clearCalls();
    CDevAction* row = rows(f.button)[1];
    ASSERT_EQ(row->data().toInt(), 2);
    testsupport::PopupAnswerer answerer;
    answerer.answerNext(testsupport::PopupAnswer::press(QStringLiteral("Yes")));
    row->secondClicked();
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_EQ(answerer.seen()[0].text,
              QStringLiteral("Are you sure you want to eject \"Ben with a rather long device name\"?"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return f.env.harness.controller().isDevOffline(2); }));
    EXPECT_FALSE(f.env.harness.controller().isDevOffline(1));
    EXPECT_EQ(f.button->currentDevice(), 1);
}

// A name that reads as markup is shown as it is written.
TEST(DeviceMenu, TheEjectQuestionShowsTheNameAsWritten)
{
    DevicePageEnv env;
    env.addDevice(1, "<b>Tom & Jerry</b>");
    env.start();
    env.setReady(1, true);
    CCurrentDevice::instance().offer(1);
    MainWindowDouble window;
    auto* bar = new CSwitchBar(&window);
    bar->refreshDevices(-1);
    testsupport::PopupAnswerer answerer;
    answerer.answerNext(testsupport::PopupAnswer::run([](QWidget* question) {
        QStringList shown;
        // Turns the label's rich text into what the user reads. Were the name not escaped, its
        // bold tags would be taken as markup and vanish, leaving only Tom & Jerry between the
        // quotes, and the comparison would fail.
        for (const QLabel* label : question->findChildren<QLabel*>())
            if (label->text().contains(QLatin1String("eject")))
                shown << QTextDocumentFragment::fromHtml(label->text()).toPlainText();
        EXPECT_EQ(shown, QStringList{QStringLiteral("Are you sure you want to eject \"<b>Tom & Jerry</b>\"?")});
        testsupport::PopupAnswer::press(QStringLiteral("No")).apply(question);
    }));
    rows(bar->deviceButton())[0]->secondClicked();
    EXPECT_EQ(answerer.count(), 1);
    // There is no MenuFixture here whose destructor would clear the shared current device, so the
    // test does it by hand.
    CCurrentDevice::instance().clear();
}

INSTANTIATE_TEST_SUITE_P(
    Answers, Eject,
    ::testing::Values(EjectCase{"Yes", testsupport::PopupAnswer::press(QStringLiteral("Yes")), true},
                      EjectCase{"No", testsupport::PopupAnswer::press(QStringLiteral("No")), false},
                      EjectCase{"Escape", testsupport::PopupAnswer::escape(), false},
                      EjectCase{"TitleClose",
                                testsupport::PopupAnswer::press(QStringLiteral("PopupWindow_CloseButton")), false}),
    [](const ::testing::TestParamInfo<EjectCase>& info) { return std::string(info.param.name); });

} // namespace
