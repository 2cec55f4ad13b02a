// The device page over event scripts: which page shows, whether the switch
// bar is visible, which category pages exist and what usage was recorded.

#include "DevicePageEnv.h"
#include "core/controller/CurrentDevice.h"
#include "device/CategoryTypePage.h"
#include "device/DevCategory.h"
#include "device/DevMgrPage.h"
#include "device/DeviceMenu.h"
#include "device/SwitchBar.h"
#include "transfer/DevEnumList.h"
#include "transfer/OneClickPreparePage.h"
#include "transfer/OneClickWizard.h"
#include "widgets/PushButton.h"
#include "widgets/Tab.h"
#include "widgets/TipBar.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

enum class Op
{
    Insert, // the main window's insert handling
    Ready, // listed, then addDevice (removed again when not ready)
    ReadyGone, // a ready event for a device that is no longer listed
    Listed, // listed ready, its ready event not handled yet
    Offline, // unlisted, then removeDevice
    Mode, // a mode button of the switch bar: 2, 3 or 4
    Choose, // the switch bar announces a device chosen in its menu
    Row, // a device's row chosen in the device menu
    HideBar, // the 1-Click page hides (1) or shows (0) the bar
    Detail, // the current category page opens a data type
};

// How arg is read depends on op: a page number for Mode, 0 or 1 for HideBar, a data type for
// Detail and a device index for the others. A Mode other than 2 or 3 presses the 1-Click button.
struct Step
{
    Op op;
    int arg;
};

// The steps and the state expected once they have all run. page is an index in the page stack: 0
// no device, 1 connecting, 2 the category pages, 3 download, 4 1-Click. usage and titleIcons are
// complete lists in order, so one extra entry fails the script. A currentCategoryDevice of -1
// means that no category page is left.
struct Script
{
    const char* name;
    std::vector<Step> steps;
    int page;
    bool barVisible;
    std::vector<int> categoryPages;
    int currentCategoryDevice;
    QStringList usage;
    QList<bool> titleIcons;
};

// The table is instantiated without a name generator, so its tests are numbered; this puts the
// script's name next to the number in the output.
void PrintTo(const Script& s, std::ostream* out)
{
    *out << s.name;
}

class DevicePageScripts : public ::testing::TestWithParam<Script>
{
};

// Plays one step. The function returns void, as GoogleTest's fatal assertions require, and a
// failing one leaves only this function: the test goes on with the next step.
void run(DevicePageEnv& env, CDevMgrPage& page, const Step& step)
{
    CSwitchBar* bar = page.switchBar();
    switch (step.op) {
    case Op::Insert:
        page.showConnecting(step.arg);
        break;
    // Both ready cases end in addDevice() and differ in whether the device is listed. After Ready
    // it is, so its page stays; ReadyGone lists nothing, so the device just added is removed
    // again. Ready for 1 followed by ReadyGone for 2 therefore leaves only the page of device 1.
    case Op::Ready:
        env.setReady(step.arg, true);
        [[fallthrough]];
    case Op::ReadyGone:
        page.addDevice(step.arg);
        if (isDeviceNotReady(step.arg))
            page.removeDevice(step.arg);
        break;
    case Op::Listed:
        env.setReady(step.arg, true);
        break;
    case Op::Offline:
        env.setReady(step.arg, false);
        page.removeDevice(step.arg);
        break;
    case Op::Mode:
        // Mode 2 goes through swithTo(), because a click on the device button opens its menu when
        // the device page is already marked, and the script would wait there for the menu to
        // close.
        if (step.arg == 2)
            bar->swithTo(2);
        else
            (step.arg == 3 ? bar->downloadButton() : bar->oneClickButton())->click();
        break;
    case Op::Choose:
        // Emits only the device change, in the bar's place. Row triggers the menu entry itself,
        // which also asks for page 2, and the table expects a count record after Row but none
        // after Choose.
        emit bar->sigDevChange(step.arg);
        break;
    case Op::Row: {
        CDeviceBtn* button = bar->deviceButton();
        // The menu is rebuilt first so that a device that Listed has just made ready can get its
        // row. If no row carries the device, the step triggers nothing.
        button->rebuildMenu();
        for (QAction* row : button->menu()->actions()) {
            if (row->data().toInt() == step.arg)
                row->trigger();
        }
        break;
    }
    case Op::HideBar:
        emit page.oneClickPage()->sigHideToolbar(step.arg != 0);
        break;
    case Op::Detail: {
        auto* category = qobject_cast<CCategoryPage*>(page.categories()->currentWidget());
        ASSERT_NE(category, nullptr);
        // The slot is called by name, so a renamed onShowDetail would still compile and fail only
        // at run time.
        QMetaObject::invokeMethod(category, "onShowDetail", Q_ARG(int, step.arg));
        break;
    }
    }
}

TEST_P(DevicePageScripts, PagesBarCategoryPagesAndUsage)
{
    const Script& script = GetParam();
    DevicePageEnv env;
    env.addDevice(1, "Anna");
    env.addDevice(2, "Ben");
    env.addDevice(3, "Cleo");
    env.start();
    MainWindowDouble window;
    auto* page = new CDevMgrPage(&window);
    QList<bool> titleIcons;
    QObject::connect(page, &CDevMgrPage::sigShowTitleIcon, [&](bool show) { titleIcons.append(show); });
    window.resize(1000, 700);

    for (const Step& step : script.steps)
        run(env, *page, step);
    // Widgets released with deleteLater() are destroyed when their DeferredDelete event is
    // handled, and the script does not return to an event loop that would do so. Sending these
    // events by hand keeps pages that are only waiting for deletion out of the counts below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(page->pageStack()->currentIndex(), script.page);
    // Asks for the bar's own hidden flag, because the window is not shown here and isVisible()
    // would be false either way.
    EXPECT_EQ(!page->switchBar()->isHidden(), script.barVisible);
    // The order of the pages counts too. With devices 1, 2 and 3 added, then 2 removed and added
    // again, the pages are 1, 3, 2: a returning device goes to the end.
    std::vector<int> devices;
    for (int i = 0; i < page->categories()->count(); ++i)
        devices.push_back(qobject_cast<CCategoryPage*>(page->categories()->widget(i))->getID().toInt());
    EXPECT_EQ(devices, script.categoryPages);
    EXPECT_EQ(page->currentCategoryDevice(), script.currentCategoryDevice);
    // The bar names the device whose pages are shown, and that one is the current device.
    if (script.currentCategoryDevice != -1) {
        EXPECT_EQ(page->switchBar()->currentDevice(), script.currentCategoryDevice);
        EXPECT_EQ(CCurrentDevice::instance().device(), script.currentCategoryDevice);
    }
    EXPECT_EQ(env.usageActions(), script.usage);
    EXPECT_EQ(titleIcons, script.titleIcons);
}

// The number before the final 1 is the count of devices at that moment, so a record made with
// three devices present stays cnt3 even if one of them leaves afterwards.
const QString cnt1 = QStringLiteral("my_device_primary/number(cnt)/1/1");
const QString cnt2 = QStringLiteral("my_device_primary/number(cnt)/2/1");
const QString cnt3 = QStringLiteral("my_device_primary/number(cnt)/3/1");

// OneClickToDevicesAndBack shows how a row reads: device 1 becomes ready and page 4 comes up, Mode
// 2 goes to its category page and Mode 4 back. The page ends at 4 with the bar visible, and three
// records are expected: the move to the devices, the count of 1 and the move back. No title icon
// signal is expected, so the last list is empty.
INSTANTIATE_TEST_SUITE_P(
    Table, DevicePageScripts,
    ::testing::Values(
        Script{"ConstructionShowsNoDevice", {}, 0, false, {}, -1, {}, {}},
        Script{"InsertShowsConnecting", {{Op::Insert, 1}}, 1, false, {}, -1, {}, {}},
        Script{"ReadyShowsOneClickWithBar", {{Op::Insert, 1}, {Op::Ready, 1}}, 4, true, {1}, 1, {}, {}},
        Script{"InsertOnOneClickPageKeepsIt", {{Op::Ready, 1}, {Op::Insert, 2}}, 4, true, {1}, 1, {}, {}},
        Script{"SecondDeviceWhileDownloadPageKeepsIt",
               {{Op::Ready, 1}, {Op::Mode, 3}, {Op::Ready, 2}},
               3,
               true,
               {1, 2},
               1,
               {QStringLiteral("1click_trans_mode_select/video_downloader/1/1")},
               {}},
        Script{"ReadyOfDeviceAlreadyGoneReturnsToNoDevice",
               {{Op::Insert, 1}, {Op::ReadyGone, 1}},
               0,
               false,
               {},
               -1,
               {},
               {true}},
        Script{"ReadyOfGoneSecondDeviceKeepsFirst", {{Op::Ready, 1}, {Op::ReadyGone, 2}}, 4, true, {1}, 1, {}, {}},
        Script{"LastDeviceLeavingReturnsToNoDevice", {{Op::Ready, 1}, {Op::Offline, 1}}, 0, false, {}, -1, {}, {true}},
        Script{"RemovingDeviceWithoutPageOnlyRefreshes", {{Op::Ready, 1}, {Op::Offline, 2}}, 4, true, {1}, 1, {}, {}},
        Script{"OneClickToDevicesAndBack",
               {{Op::Ready, 1}, {Op::Mode, 2}, {Op::Mode, 4}},
               4,
               true,
               {1},
               1,
               {QStringLiteral("1click_trans_mode_select/my_device/1/1"), cnt1,
                QStringLiteral("my_device_primary/1click_trans/1/1")},
               {}},
        Script{"DevicesToDownloadFromDetailPage",
               {{Op::Ready, 1}, {Op::Ready, 2}, {Op::Mode, 2}, {Op::Detail, 17}, {Op::Mode, 3}, {Op::Mode, 2}},
               2,
               true,
               {1, 2},
               1,
               {QStringLiteral("1click_trans_mode_select/my_device/1/1"), cnt2,
                QStringLiteral("my_device_secondary/video_downloader/21/1"),
                QStringLiteral("video_downloader/my_device/1/1")},
               {}},
        Script{"DownloadToOneClick",
               {{Op::Ready, 1}, {Op::Mode, 3}, {Op::Mode, 4}},
               4,
               true,
               {1},
               1,
               {QStringLiteral("1click_trans_mode_select/video_downloader/1/1"),
                QStringLiteral("video_downloader/1click_trans/1/1")},
               {}},
        Script{"NoCategoryPageGivesEmptyCategory",
               {{Op::Ready, 1},
                {Op::Mode, 2},
                {Op::Offline, 1},
                {Op::Ready, 2},
                {Op::Mode, 2},
                {Op::Offline, 2},
                {Op::Mode, 2},
                {Op::Mode, 4}},
               4,
               true,
               {},
               -1,
               {QStringLiteral("1click_trans_mode_select/my_device/1/1"),
                QStringLiteral("1click_trans_mode_select/my_device/1/1"),
                // A count of 0 is recorded as 1.
                cnt1, QStringLiteral("/1click_trans/1/1")},
               {true, true}},
        Script{"ChoosingDeviceShowsItsPage",
               {{Op::Ready, 1}, {Op::Ready, 2}, {Op::Choose, 2}},
               2,
               true,
               {1, 2},
               2,
               {},
               {}},
        // Removing an earlier page keeps the shown page current.
        Script{"RemovingEarlierPageKeepsCurrent",
               {{Op::Ready, 1}, {Op::Ready, 2}, {Op::Choose, 2}, {Op::Offline, 1}},
               2,
               true,
               {2},
               2,
               {},
               {}},
        Script{"RemovingShownPageShowsNeighbour",
               {{Op::Ready, 1}, {Op::Ready, 2}, {Op::Choose, 1}, {Op::Offline, 1}},
               2,
               true,
               {2},
               2,
               {},
               {}},
        // The shown device leaving between two others: the first one left is
        // shown and named, not the page that moved into its place.
        Script{"RemovingShownMiddlePageShowsTheFirstLeft",
               {{Op::Ready, 1}, {Op::Ready, 2}, {Op::Ready, 3}, {Op::Row, 2}, {Op::Offline, 2}},
               2,
               true,
               {1, 3},
               1,
               {cnt3},
               {}},
        Script{"RemovingShownMiddlePageOnOneClickPage",
               {{Op::Ready, 1}, {Op::Ready, 2}, {Op::Ready, 3}, {Op::Row, 2}, {Op::Mode, 4}, {Op::Offline, 2}},
               4,
               true,
               {1, 3},
               1,
               {cnt3, cnt3, QStringLiteral("my_device_primary/1click_trans/1/1")},
               {}},
        Script{"RemovingAnotherPageKeepsTheChosenDevice",
               {{Op::Ready, 1}, {Op::Ready, 2}, {Op::Ready, 3}, {Op::Row, 3}, {Op::Offline, 1}},
               2,
               true,
               {2, 3},
               3,
               {cnt3},
               {}},
        Script{"DeviceBackAfterLeavingDoesNotTakeOver",
               {{Op::Ready, 1}, {Op::Ready, 2}, {Op::Ready, 3}, {Op::Row, 2}, {Op::Offline, 2}, {Op::Ready, 2}},
               2,
               true,
               {1, 3, 2},
               1,
               {cnt3},
               {}},
        // Listed in the menu before the device page took it in.
        Script{"ChoosingADeviceWithoutPagesKeepsTheShownOne",
               {{Op::Ready, 1}, {Op::Ready, 2}, {Op::Row, 2}, {Op::Listed, 3}, {Op::Row, 3}},
               2,
               true,
               {1, 2},
               2,
               {cnt2},
               {}},
        Script{"HideToolbarHidesBarAndTellsWindow", {{Op::Ready, 1}, {Op::HideBar, 1}}, 4, false, {1}, 1, {}, {false}},
        Script{"ShowToolbarAgain",
               {{Op::Ready, 1}, {Op::HideBar, 1}, {Op::HideBar, 0}},
               4,
               true,
               {1},
               1,
               {},
               {false, true}}));

TEST(DevicePage, LastDeviceLeavingClosesTheOneClickWizard)
{
    DevicePageEnv env;
    env.addDevice(1, "Anna");
    env.start();
    MainWindowDouble window;
    auto* page = new CDevMgrPage(&window);
    env.setReady(1, true);
    page->addDevice(1);
    CTransTypeSelect* oneClick = page->oneClickPage();
    oneClick->openWizard(TRANS_PC2DEVICE);
    // The wizard has to exist before the device leaves, or the null check further down would prove
    // nothing. Index 1 of the 1-Click page is the wizard, index 0 the page it returns to.
    ASSERT_NE(oneClick->wizard(), nullptr);
    EXPECT_EQ(oneClick->currentIndex(), 1);
    env.setReady(1, false);
    page->removeDevice(1);
    EXPECT_EQ(oneClick->wizard(), nullptr);
    EXPECT_EQ(oneClick->currentIndex(), 0);
    EXPECT_TRUE(page->isToolbarHidden());
}

TEST(DevicePage, ShowingCategoriesDropsPageOfDeviceThatLeftAndMarksSupport)
{
    DevicePageEnv env;
    // Version 7.1 instead of the default 10.3 is what the tip bar check at the end depends on.
    env.addDevice(1, "Anna", "7.1");
    env.addDevice(2, "Ben");
    env.start();
    MainWindowDouble window;
    auto* page = new CDevMgrPage(&window);
    env.setReady(1, true);
    env.setReady(2, true);
    page->addDevice(1);
    page->addDevice(2);
    // Device 2 leaves without the page being told.
    env.setReady(2, false);
    // Choosing device 2, which is no longer ready, makes the page notice: its category page is
    // dropped and device 1 is shown instead. Up to this signal both pages are still there, because
    // removeDevice() was not called.
    emit page->switchBar()->sigDevChange(2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(page->categories()->count(), 1);
    EXPECT_EQ(page->currentCategoryDevice(), 1);
    EXPECT_FALSE(page->switchBar()->isHidden());
    // Device 1 runs iOS 7: its grid is inert and shows the tip.
    auto* category = qobject_cast<CCategoryPage*>(page->categories()->currentWidget());
    EXPECT_FALSE(category->grid()->tipBar()->isHidden());
}

// A 1-Click Transfer proposes the shown device on its device side (the
// source, or the destination of an import); a device-to-device transfer
// proposes another one as its destination.
struct ProposalCase
{
    const char* name;
    int mode;
    // Chooses the side whose list is checked against the shown device: the source for the two
    // transfers that start on a device, the destination for the one that starts on the PC.
    bool deviceIsSource;
};

void PrintTo(const ProposalCase& c, std::ostream* out)
{
    *out << c.name;
}

class OneClickProposal : public ::testing::TestWithParam<ProposalCase>
{
};

TEST_P(OneClickProposal, IsTheShownDevice)
{
    DevicePageEnv env;
    env.addDevice(1, "Anna");
    env.addDevice(2, "Ben");
    env.addDevice(3, "Cleo");
    env.start();
    MainWindowDouble window;
    auto* page = new CDevMgrPage(&window);
    for (int dev : {1, 2, 3}) {
        env.setReady(dev, true);
        page->addDevice(dev);
    }
    // Device 2 is neither the first nor the last one added, so a proposal that merely falls back
    // to one end of the list would fail.
    emit page->switchBar()->sigDevChange(2);
    ASSERT_EQ(page->currentCategoryDevice(), 2);

    page->oneClickPage()->openWizard(GetParam().mode);
    C1ClickPageWizard* wizard = page->oneClickPage()->wizard();
    ASSERT_NE(wizard, nullptr);
    auto* prepare = qobject_cast<C1ClickPreparePage*>(wizard->pages()->currentWidget());
    ASSERT_NE(prepare, nullptr);
    CSrcSelect* sides = prepare->srcSelect();
    CDevEnumList* device = GetParam().deviceIsSource ? sides->srcDevList() : sides->desDevList();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->currentDevice(), 2);
    if (GetParam().mode == TRANS_DEVICE2DEVICE) {
        // Device 2 is already the source here, so the destination must be another real device: 1
        // or 3 would do, while -1 would mean that none is proposed.
        EXPECT_NE(sides->desDevList()->currentDevice(), -1);
        EXPECT_NE(sides->desDevList()->currentDevice(), 2);
    }
}

// The case names become part of the test names, so they have to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Directions, OneClickProposal,
                         ::testing::Values(ProposalCase{"DeviceToPc", TRANS_DEVICE2PC, true},
                                           ProposalCase{"DeviceToDevice", TRANS_DEVICE2DEVICE, true},
                                           ProposalCase{"PcToDevice", TRANS_PC2DEVICE, false}),
                         [](const ::testing::TestParamInfo<ProposalCase>& info) { return info.param.name; });

} // namespace
