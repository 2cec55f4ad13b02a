// The device the window names is the device it shows and acts on, while
// devices come and go: four demo devices in the program as main opens it
// (style sheet, images, catalogues), one chosen in the device menu, another
// ejected, the shown one unplugged, one plugged back, one chosen and ejected.
// After each change the switch bar, the ticked row of the device menu, the
// category grid and the Photo page name one device, and a photo deleted on
// that page leaves that device's folder and no other. Offscreen and on Xvfb
// with xcb; pictures of the bar, the grid and the menu after the unplug.

#include "ShownProgram.h"

#include "content/models/ItemModel.h"
#include "content/models/ItemRoles.h"
#include "content/pages/DetailPage.h"
#include "content/views/ItemToolBar.h"
#include "content/views/ToolBarOp.h"
#include "core/controller/CurrentDevice.h"
#include "core/controller/DataCategory.h"
#include "core/controller/UIController.h"
#include "device/CategoryDetailPage.h"
#include "device/CategoryTypeBtn.h"
#include "device/CategoryTypePage.h"
#include "device/DevCategory.h"
#include "device/DevMgrPage.h"
#include "device/DeviceMenu.h"
#include "device/SwitchBar.h"
#include "widgets/IconButton.h"

#include "DataType.h"

#include "support/DeviceFixture.h"
#include "support/PopupAnswerer.h"
#include "support/QtWait.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

using looktest::ShownProgram;
using testsupport::PopupAnswer;

namespace {

struct DemoDevice
{
    int number;
    const char* name;
    std::vector<std::string> options;
};

// Four devices of different photo counts, so that a grid or a page showing
// another device's items shows other numbers; few songs and videos, which
// only take FFmpeg's time.
const std::array<DemoDevice, 4> demoDevices{{
    {1, "Demo iPhone", {"--index", "1", "--photos", "7", "--songs", "1", "--videos", "1"}},
    {2,
     "Demo iPad",
     {"--ipad", "--index", "2", "--name", "Demo iPad", "--photos", "8", "--songs", "1", "--videos", "1"}},
    {3, "Work Phone", {"--index", "3", "--name", "Work Phone", "--photos", "9", "--songs", "1", "--videos", "1"}},
    {4,
     "Family iPad",
     {"--ipad", "--index", "4", "--name", "Family iPad", "--photos", "10", "--songs", "1", "--videos", "1"}},
}};

int photosIn(const fs::path& device)
{
    int files = 0;
    std::error_code error;
    for (const auto& entry :
         fs::directory_iterator(device / testsupport::DeviceFixture::typeFolder(DT_Photo) / "files", error))
        files += entry.is_regular_file() && entry.path().filename().string().front() != '.';
    return files;
}

class CurrentDeviceLook : public ::testing::TestWithParam<int>
{
protected:
    // The devices made unplugged, then plugged in one after the other, so
    // that they come in the order of their numbers.
    void SetUp() override
    {
        for (const DemoDevice& device : demoDevices) {
            folders[device.number] = program.addDemoDevice(device.name, device.options);
            fs::rename(folders[device.number], unpluggedFolder(device.number));
        }
        program.open();
        for (const DemoDevice& device : demoDevices)
            ASSERT_NO_FATAL_FAILURE(plugBack(device.number));
        answerer.emplace(PopupAnswer::press(QStringLiteral("OkButton")));
    }

    CDevMgrPage& page() const { return program.devicePage(); }
    CDeviceBtn* deviceButton() const { return page().switchBar()->deviceButton(); }

    // Ready, and taken in by the device page.
    bool hasPages(int device) const
    {
        return !CUIController::instance()->isDevOffline(device) && !page().categories()->pagesOf(device).isEmpty();
    }
    // Gone, and its pages with it.
    bool isGone(int device) const
    {
        return CUIController::instance()->isDevOffline(device) && page().categories()->pagesOf(device).isEmpty();
    }

    // Where a device's folder is now: in the devices folder, or beside it while unplugged.
    fs::path folderOf(int device) const
    {
        const fs::path away = unpluggedFolder(device);
        return fs::exists(away) ? away : folders.at(device);
    }
    fs::path unpluggedFolder(int device) const
    {
        return program.devicesRoot().parent_path() / ("unplugged " + std::to_string(device));
    }

    std::map<int, int> photosOnEveryDevice() const
    {
        std::map<int, int> photos;
        for (const DemoDevice& device : demoDevices)
            photos[device.number] = photosIn(folderOf(device.number));
        return photos;
    }

    // The row of the device in the opened device menu: chosen, as a click on it does.
    void chooseInMenu(int device)
    {
        bool chosen = false;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* row : menu->actions()) {
                if (row->data().toInt() == device) {
                    chosen = true;
                    row->trigger();
                }
            }
            menu->close();
        });
        deviceButton()->showDeviceMenu();
        ASSERT_TRUE(chosen) << "device " << device << " has no row in the menu";
    }

    // The device's eject button in the device menu, and Yes to the question.
    void ejectFromMenu(int device)
    {
        deviceButton()->rebuildMenu();
        CDevAction* row = nullptr;
        for (QAction* action : deviceButton()->menu()->actions())
            if (action->data().toInt() == device)
                row = qobject_cast<CDevAction*>(action);
        ASSERT_NE(row, nullptr);
        const int asked = answerer->count();
        row->secondClicked();
        ASSERT_EQ(answerer->count(), asked + 1) << "no question before the eject";
        ASSERT_TRUE(testsupport::waitUntil([&] { return isGone(device); })) << "device " << device << " stayed";
    }

    void unplug(int device)
    {
        fs::rename(folders.at(device), unpluggedFolder(device));
        ASSERT_TRUE(testsupport::waitUntil([&] { return isGone(device); })) << "device " << device << " stayed";
    }

    void plugBack(int device)
    {
        fs::rename(unpluggedFolder(device), folders.at(device));
        ASSERT_TRUE(testsupport::waitUntil([&] { return hasPages(device); }, 60000))
            << "device " << device << " did not come back";
    }

    // The bar, the menu, the grid and the Photo page name one device, and a
    // photo deleted on that page leaves that device only.
    void expectEverythingOn(int device)
    {
        SCOPED_TRACE("device " + std::to_string(device));
        const QString name = QString::fromUtf8(demoDevices.at(device - 1).name);
        EXPECT_EQ(CCurrentDevice::instance().device(), device);
        EXPECT_EQ(deviceButton()->currentDevice(), device);
        EXPECT_EQ(deviceButton()->fullText(), name);

        deviceButton()->rebuildMenu();
        QList<int> ticked;
        for (QAction* action : deviceButton()->menu()->actions())
            if (qobject_cast<CDevAction*>(action)->isSelectedRow())
                ticked << action->data().toInt();
        EXPECT_EQ(ticked, QList<int>{device}) << "the ticked rows of the device menu";

        CCategoryPage* grid = program.shownGrid();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->getID().toInt(), device) << "the grid shown";
        const int photos = photosIn(folderOf(device));
        EXPECT_TRUE(
            grid->grid()->button(CT_Picture)->typeCaption(DT_Photo).endsWith(QStringLiteral("(%1)").arg(photos)))
            << grid->grid()->button(CT_Picture)->typeCaption(DT_Photo).toStdString() << ", " << photos
            << " photos on the device";

        looktest::openFromGrid(grid, CT_Picture, DT_Photo);
        CCategoryDetailPage* detail = grid->detailPage();
        ASSERT_EQ(detail->shownType(), DT_Photo);
        CDetailPage* photoPage = detail->currentPage();
        EXPECT_EQ(photoPage->getID().toInt(), device) << "the Photo page shown";
        ASSERT_TRUE(testsupport::waitUntil([&] {
            return !detail->isBusy() && photoPage->model()->checkableCount() == photos;
        })) << photoPage->model()->checkableCount()
            << " photos listed, " << photos << " on the device";

        const std::map<int, int> before = photosOnEveryDevice();
        photoPage->model()->setCheckState(photoPage->model()->index(0, 0).data(ItemIdRole).value<CKvID>(), 2, true);
        const int asked = answerer->count();
        CIconButton* remove = photoPage->toolBar()->button(TBO_DELETE);
        ASSERT_TRUE(remove && remove->isVisible() && remove->isEnabled());
        QTest::mouseClick(remove, Qt::LeftButton);
        ASSERT_TRUE(testsupport::waitUntil([&] {
            return answerer->count() > asked && !detail->isBusy() && photosIn(folderOf(device)) == photos - 1;
        })) << "the photo did not leave the device";
        std::map<int, int> expected = before;
        --expected[device];
        EXPECT_EQ(photosOnEveryDevice(), expected) << "only the named device lost a photo";
        ASSERT_TRUE(testsupport::waitUntil([&] { return photoPage->model()->checkableCount() == photos - 1; }));

        QTest::mouseClick(photoPage->toolBar()->button(TBO_HOME), Qt::LeftButton);
        EXPECT_EQ(grid->currentIndex(), 0);
    }

    // The bar with the grid, and the device menu open over it.
    void shoot(const QString& name)
    {
        program.save(program.picture(), name);
        QTimer::singleShot(0, [&] {
            QWidget* menu = QApplication::activePopupWidget();
            ASSERT_NE(menu, nullptr);
            program.save(program.picture(), name + QStringLiteral("-menu"));
            menu->close();
        });
        deviceButton()->showDeviceMenu();
    }

    ShownProgram program{GetParam()};
    std::map<int, fs::path> folders;
    std::optional<testsupport::PopupAnswerer> answerer;
};

TEST_P(CurrentDeviceLook, NamedShownAndActedOnAsDevicesComeAndGo)
{
    // The first device to come is shown until another is chosen.
    ASSERT_NO_FATAL_FAILURE(expectEverythingOn(1));
    ASSERT_NO_FATAL_FAILURE(chooseInMenu(2));
    ASSERT_NO_FATAL_FAILURE(expectEverythingOn(2));

    // Another device ejected: the chosen one stays.
    ASSERT_NO_FATAL_FAILURE(ejectFromMenu(4));
    ASSERT_NO_FATAL_FAILURE(expectEverythingOn(2));

    // The shown device unplugged between two others: the first one left
    // takes its place everywhere, not the page that moved into its place.
    ASSERT_NO_FATAL_FAILURE(unplug(2));
    ASSERT_NE(program.shownGrid(), nullptr);
    ASSERT_NO_FATAL_FAILURE(shoot(QStringLiteral("current-device-unplugged")));
    ASSERT_NO_FATAL_FAILURE(expectEverythingOn(1));

    // Plugged back, it does not take over.
    ASSERT_NO_FATAL_FAILURE(plugBack(2));
    ASSERT_NO_FATAL_FAILURE(expectEverythingOn(1));

    // Chosen in the menu, then ejected while shown between two others.
    ASSERT_NO_FATAL_FAILURE(chooseInMenu(3));
    ASSERT_NO_FATAL_FAILURE(expectEverythingOn(3));
    ASSERT_NO_FATAL_FAILURE(ejectFromMenu(3));
    ASSERT_NO_FATAL_FAILURE(expectEverythingOn(1));
}

INSTANTIATE_TEST_SUITE_P(Languages, CurrentDeviceLook, ::testing::Values(0, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 2 ? "de" : "en");
                         });

} // namespace
