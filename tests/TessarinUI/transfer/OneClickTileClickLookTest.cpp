// The 1-Click direction tiles clicked as a person clicks them, in the
// program as main opens it (style sheet, images, catalogues) with small
// demo devices, while devices come and go: a device plugged in while a
// result page shows, then Complete and the "PC to iDevice" tile; tiles
// clicked while four devices connect at start-up; devices unplugged while a
// wizard shows. Each sequence ends with the wizard or the tiles on screen
// and every page stack of the window listing only live pages. Offscreen,
// and on Xvfb with the xcb platform; run under AddressSanitizer the same
// sequences show any page or child used after it was freed.

#include "ShownProgram.h"
#include "TransferEnv.h"

#include "transfer/CategoryTiles.h"
#include "transfer/DevEnumList.h"
#include "transfer/LocalBrowse.h"
#include "transfer/OneClickPreparePage.h"
#include "transfer/OneClickResultPage.h"
#include "transfer/OneClickWizard.h"
#include "transfer/TransferArea.h"

#include "core/controller/UIController.h"
#include "device/DevCategory.h"
#include "device/DevMgrPage.h"
#include "shell/MainWin.h"
#include "shell/WinTitle.h"
#include "widgets/IconButton.h"
#include "widgets/SyncButton.h"
#include "widgets/Tab.h"

#include "DataType.h"

#include "support/Pointer.h"
#include "support/PopupAnswerer.h"
#include "support/QtWait.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using looktest::ShownProgram;
using transfertest::qpath;

constexpr int kPhone = 1;

// A demo device of a few items, so that its pages load at once.
std::vector<std::string> smallDevice(int index, const std::string& name, bool ipad = false)
{
    std::vector<std::string> options{"--index", std::to_string(index), "--name", name};
    const char* const counts[][2] = {{"--photos", "3"},   {"--songs", "1"},    {"--videos", "0"},
                                     {"--contacts", "2"}, {"--notes", "1"},    {"--bookmarks", "1"},
                                     {"--threads", "1"},  {"--messages", "1"}, {"--attachment-threads", "0"}};
    for (const auto& count : counts)
        options.insert(options.end(), {count[0], count[1]});
    if (ipad)
        options.push_back("--ipad");
    return options;
}

// The page stacks of the window whose lists hold a page that is gone.
QStringList stacksWithDeadPages(const QWidget& window)
{
    QStringList dead;
    for (const CTab* tab : window.findChildren<CTab*>()) {
        for (int i = 0; i < tab->count(); ++i) {
            if (!tab->widget(i))
                dead << QStringLiteral("%1[%2]").arg(QString::fromLatin1(tab->metaObject()->className())).arg(i);
        }
    }
    return dead;
}

class OneClickTileClicks : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        // The start-up splash ends by itself.
        popups.passOver([](QWidget* window) { return window->inherits("SplashWindow"); });
    }

    void TearDown() override { EXPECT_EQ(stacksWithDeadPages(program.window()), QStringList()); }

    fs::path plug(int index, const std::string& name, bool ipad = false)
    {
        return program.addDemoDevice(name, smallDevice(index, name, ipad));
    }

    static bool readyCount(size_t count) { return CUIController::instance()->getDevList(-1).size() == count; }

    CTransTypeSelect& tiles() const { return *program.devicePage().oneClickPage(); }

    CTypeselectBtn* tile(int mode) const
    {
        for (CTypeselectBtn* tile : tiles().tiles()) {
            if (tile->mode() == mode)
                return tile;
        }
        return nullptr;
    }

    // Clicks the direction's tile on its text; the wizard it opened, checked.
    C1ClickPageWizard* clickTile(int mode)
    {
        EXPECT_EQ(program.devicePage().pageStack()->currentIndex(), CDevMgrPage::OneClick);
        CTypeselectBtn* clicked = tile(mode);
        testsupport::clickAt(clicked->textLabel());
        C1ClickPageWizard* wizard = tiles().wizard();
        EXPECT_TRUE(wizard && wizard->mode() == mode && tiles().currentWidget() == wizard && wizard->isVisible());
        EXPECT_FALSE(clicked->isVisible());
        return wizard;
    }

    // The title bar's Back, clicked: the wizard's prepare page leaves for the tiles.
    void back()
    {
        CIconButton* button = program.window().findChild<CWinTitle*>()->backButtonWidget();
        ASSERT_TRUE(button->isVisible());
        testsupport::clickAt(button);
        ASSERT_TRUE(testsupport::waitUntil([&] { return tiles().wizard() == nullptr; }));
        EXPECT_EQ(tiles().currentIndex(), 0);
        EXPECT_TRUE(tile(TRANS_PC2DEVICE)->isVisible());
    }

    static C1ClickPreparePage* preparePage(C1ClickPageWizard* wizard)
    {
        return wizard ? qobject_cast<C1ClickPreparePage*>(wizard->pages()->currentWidget()) : nullptr;
    }

    ShownProgram program{GetParam()};
    testsupport::PopupAnswerer popups;
};

// A 1-Click export ends on its result page; a third device is plugged in
// while it shows; Complete, then the "PC to iDevice" tile.
TEST_P(OneClickTileClicks, APlugWhileTheResultShowsThenCompleteThenThePcToDeviceTile)
{
    plug(1, "Demo iPhone");
    plug(2, "Demo iPad", true);
    program.open();
    ASSERT_TRUE(program.waitForDevice());
    ASSERT_TRUE(testsupport::waitUntil([] { return readyCount(2); }));

    C1ClickPageWizard* wizard = clickTile(TRANS_DEVICE2PC);
    C1ClickPreparePage* page = preparePage(wizard);
    ASSERT_TRUE(page);
    CDevEnumList* source = page->srcSelect()->srcDevList();
    source->comboBox()->setCurrentIndex(source->comboBox()->findData(kPhone, Qt::UserRole));
    const fs::path pc = testsupport::makeTempDir("pc");
    page->srcSelect()->desLocal()->onSelected({qpath(pc)});
    for (CTypeItem* item : page->typeSelect()->typeGroup()->items()) {
        for (CTypeSubItem* sub : item->panel()->subItems()) {
            sub->setChecked(sub->id() == DT_Photo);
            emit sub->sigCheckStateChanged();
        }
    }
    testsupport::clickAt(page->transferArea()->button());
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return qobject_cast<C1ClickResultPage*>(wizard->pages()->currentWidget()) != nullptr; }, 60000));
    auto* result = qobject_cast<C1ClickResultPage*>(wizard->pages()->currentWidget());
    EXPECT_EQ(result->totalCount(), 3);

    plug(3, "Third iPhone");
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return readyCount(3) && !program.devicePage().categories()->pagesOf(3).isEmpty(); }, 60000));
    EXPECT_EQ(tiles().currentWidget(), wizard) << "the result page stays";
    testsupport::clickAt(result->completeButton());
    ASSERT_TRUE(testsupport::waitUntil([&] { return tiles().wizard() == nullptr; }));

    ASSERT_TRUE(clickTile(TRANS_PC2DEVICE));
    back();
}

// Four devices at start-up: a tile is clicked as soon as the tiles show,
// and again, after Back, once the next device has become ready.
TEST_P(OneClickTileClicks, TilesClickedTwiceWhileFourDevicesConnect)
{
    for (int index = 1; index <= 4; ++index)
        plug(index, "Demo iPhone " + std::to_string(index), index % 2 == 0);
    program.open();
    ASSERT_TRUE(program.waitForDevice());
    const size_t readyAtFirst = CUIController::instance()->getDevList(-1).size();

    ASSERT_TRUE(clickTile(TRANS_DEVICE2PC));
    back();
    if (readyAtFirst < 4)
        testsupport::waitUntil([&] { return CUIController::instance()->getDevList(-1).size() > readyAtFirst; }, 60000);
    ASSERT_TRUE(clickTile(TRANS_DEVICE2PC));

    ASSERT_TRUE(testsupport::waitUntil([] { return readyCount(4); }, 60000));
    EXPECT_TRUE(tiles().wizard() && tiles().wizard()->isVisible());
    back();
    ASSERT_TRUE(clickTile(TRANS_DEVICE2DEVICE));
    back();
}

// A device unplugged while its wizard shows; then the last device too,
// which closes the wizard; plugged in again, the tiles open wizards.
TEST_P(OneClickTileClicks, DevicesUnpluggedWhileAWizardShows)
{
    const fs::path phone = plug(1, "Demo iPhone");
    const fs::path tablet = plug(2, "Demo iPad", true);
    program.open();
    ASSERT_TRUE(program.waitForDevice());
    ASSERT_TRUE(testsupport::waitUntil([] { return readyCount(2); }));
    const fs::path away = program.devicesRoot().parent_path() / "unplugged";
    fs::create_directories(away);

    ASSERT_TRUE(clickTile(TRANS_DEVICE2DEVICE));
    fs::rename(tablet, away / "Demo iPad");
    ASSERT_TRUE(testsupport::waitUntil([] { return readyCount(1); }, 60000));
    EXPECT_TRUE(tiles().wizard() && tiles().wizard()->isVisible()) << "one device is left";
    back();

    ASSERT_TRUE(clickTile(TRANS_PC2DEVICE));
    fs::rename(phone, away / "Demo iPhone");
    ASSERT_TRUE(testsupport::waitUntil([] { return readyCount(0); }, 60000));
    ASSERT_TRUE(testsupport::waitUntil([&] { return tiles().wizard() == nullptr; }));
    EXPECT_EQ(program.devicePage().pageStack()->currentIndex(), CDevMgrPage::NoDevice);

    fs::rename(away / "Demo iPhone", phone);
    fs::rename(away / "Demo iPad", tablet);
    ASSERT_TRUE(program.waitForDevice(60000));
    ASSERT_TRUE(testsupport::waitUntil([] { return readyCount(2); }, 60000));
    ASSERT_TRUE(clickTile(TRANS_DEVICE2PC));
    back();
}

INSTANTIATE_TEST_SUITE_P(Languages, OneClickTileClicks, ::testing::Values(0, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 2 ? "de" : "en");
                         });

} // namespace
