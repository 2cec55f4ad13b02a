// The device page over event scripts: which page shows, whether the switch
// bar is visible, which category pages exist and what usage was recorded.

#include "DevicePageEnv.h"
#include "device/CategoryTypePage.h"
#include "device/DevCategory.h"
#include "device/DevMgrPage.h"
#include "device/SwitchBar.h"
#include "transfer/OneClickWizard.h"
#include "widgets/PushButton.h"
#include "widgets/Tab.h"
#include "widgets/TipBar.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

namespace {

enum class Op
{
    Insert, // the main window's insert handling
    Ready, // listed, then addDevice (removed again when not ready)
    ReadyGone, // a ready event for a device that is no longer listed
    Offline, // unlisted, then removeDevice
    Mode, // a mode button of the switch bar: 2, 3 or 4
    Choose, // a device chosen in the device menu
    HideBar, // the 1-Click page hides (1) or shows (0) the bar
    Detail, // the current category page opens a data type
};

struct Step
{
    Op op;
    int arg;
};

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

void PrintTo(const Script& s, std::ostream* out)
{
    *out << s.name;
}

class DevicePageScripts : public ::testing::TestWithParam<Script>
{
};

void run(DevicePageEnv& env, CDevMgrPage& page, const Step& step)
{
    CSwitchBar* bar = page.switchBar();
    switch (step.op) {
    case Op::Insert:
        page.showConnecting(step.arg);
        break;
    case Op::Ready:
        env.setReady(step.arg, true);
        [[fallthrough]];
    case Op::ReadyGone:
        page.addDevice(step.arg);
        if (isDeviceNotReady(step.arg))
            page.removeDevice(step.arg);
        break;
    case Op::Offline:
        env.setReady(step.arg, false);
        page.removeDevice(step.arg);
        break;
    case Op::Mode:
        if (step.arg == 2)
            bar->swithTo(2);
        else
            (step.arg == 3 ? bar->downloadButton() : bar->oneClickButton())->click();
        break;
    case Op::Choose:
        emit bar->sigDevChange(step.arg);
        break;
    case Op::HideBar:
        emit page.oneClickPage()->sigHideToolbar(step.arg != 0);
        break;
    case Op::Detail: {
        auto* category = qobject_cast<CCategoryPage*>(page.categories()->currentWidget());
        ASSERT_NE(category, nullptr);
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
    env.start();
    MainWindowDouble window;
    auto* page = new CDevMgrPage(&window);
    QList<bool> titleIcons;
    QObject::connect(page, &CDevMgrPage::sigShowTitleIcon, [&](bool show) { titleIcons.append(show); });
    window.resize(1000, 700);

    for (const Step& step : script.steps)
        run(env, *page, step);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(page->pageStack()->currentIndex(), script.page);
    EXPECT_EQ(!page->switchBar()->isHidden(), script.barVisible);
    std::vector<int> devices;
    for (int i = 0; i < page->categories()->count(); ++i)
        devices.push_back(qobject_cast<CCategoryPage*>(page->categories()->widget(i))->getID().toInt());
    EXPECT_EQ(devices, script.categoryPages);
    EXPECT_EQ(page->currentCategoryDevice(), script.currentCategoryDevice);
    EXPECT_EQ(env.usageActions(), script.usage);
    EXPECT_EQ(titleIcons, script.titleIcons);
}

const QString cnt1 = QStringLiteral("my_device_primary/number(cnt)/1/1");
const QString cnt2 = QStringLiteral("my_device_primary/number(cnt)/2/1");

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
    emit page->switchBar()->sigDevChange(2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(page->categories()->count(), 1);
    EXPECT_EQ(page->currentCategoryDevice(), 1);
    EXPECT_FALSE(page->switchBar()->isHidden());
    // Device 1 runs iOS 7: its grid is inert and shows the tip.
    auto* category = qobject_cast<CCategoryPage*>(page->categories()->currentWidget());
    EXPECT_FALSE(category->grid()->tipBar()->isHidden());
}

} // namespace
