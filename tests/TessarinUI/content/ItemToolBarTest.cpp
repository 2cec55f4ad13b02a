// The item tool bar: buttons by mask for every category, the view-mode
// buttons, the menus of other devices and of playlists with their delayed
// announcement, and the tool tips after a language change.

#include "ContentFixtures.h"
#include "ControllerHarness.h"
#include "DevBridgeTestControl.h"
#include "content/models/Playlists.h"
#include "content/views/ItemToolBar.h"
#include "content/views/SelectCategoryMenu.h"
#include "content/views/ToolBarOp.h"
#include "core/settings/ViewMode.h"
#include "support/MenuAnswer.h"
#include "support/PopupAnswerer.h"
#include "support/QtWait.h"
#include "widgets/IconButton.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using controllertest::makeId;

namespace {

// The first two numbers are the device segment and the third the type segment of the ids that
// makeId builds here: makeId({Phone, Playlists, road}) names one playlist on the phone,
// makeId({Tablet, Playlists}) the tablet's playlist category.
constexpr int Phone = 1;
constexpr int Tablet = 2;
constexpr int Playlists = 3;

// One emission of sigOperate, stored by the lambda that barOf connects. Tests compare code and
// argument, and where a menu is involved also the time.
struct Operation
{
    int code;
    CKvID argument;
    // Elapsed time of the fixture's clock at arrival. It means something only in a test that
    // called clock.start() just before its click; the view-mode test leaves it unchecked.
    qint64 afterMs;
};

// Each test makes its bars as locals, so they die before the fixture. The lambda in barOf depends
// on that, because it writes to operations through the captured fixture pointer.
class ItemToolBarTest : public testing::Test
{
protected:
    // Sets up a connected phone with three playlists and a tablet without playlists. The order in
    // which the playlists are added matters, since the menu test expects Road Trip before Gym.
    void SetUp() override
    {
        testsupport::FixtureDevice& phone = h.addDevice(Phone, "Anna's iPhone");
        road = phone.addContainer(Playlists, "Road Trip");
        hidden = phone.addContainer(Playlists, "Hidden");
        gym = phone.addContainer(Playlists, "Gym");
        tablet = &h.addDevice(Tablet, "Demo iPad");
        // Disconnected before the harness starts, so every test begins with the phone alone. The
        // transfer test needs this for its message about a missing second device and connects the
        // tablet itself later.
        tablet->setConnected(false);
        h.start();
        h.step();
    }

    // Makes a visible bar for one category and records what it announces. The mask is not set
    // here: a test that checks buttons calls updateMask or setMask on the result first.
    std::unique_ptr<CItemToolBar> barOf(int device, int type)
    {
        auto bar = std::make_unique<CItemToolBar>(makeId({device, type}));
        QObject::connect(bar.get(), &CItemToolBar::sigOperate, [this](int code, CKvID argument) {
            operations.push_back({code, argument, clock.elapsed()});
        });
        bar->resize(1100, 50);
        bar->show();
        // The wait matters because isVisible() is true only once the parents of a button are shown
        // too. EXPECT is used since a gtest ASSERT cannot return from a function that has a
        // result.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
        return bar;
    }

    // Collects the tool tips of the visible buttons in the order of kToolBarOps. Expected lists
    // must follow that order and use the text of the current language. With enabledOnly, visible
    // but disabled buttons are left out.
    static QStringList shownButtons(const CItemToolBar& bar, bool enabledOnly)
    {
        QStringList names;
        for (int code : kToolBarOps) {
            const CIconButton* button = bar.button(code);
            if (button->isVisible() && (!enabledOnly || button->isEnabled()))
                names << bar.toolTipOf(code);
        }
        return names;
    }

    // Declared before the harness, so it is constructed first and destroyed after it.
    contenttest::ShippedProgram program;
    controllertest::ControllerHarness h;
    testsupport::FixtureDevice* tablet = nullptr;
    // Keys returned by addContainer, used as the third segment of a playlist id and, for gym, as
    // the argument a menu choice announces.
    int road = 0, hidden = 0, gym = 0;
    // Grows with each emission of a bar made by barOf. A test that runs several rounds has to
    // clear it, or operations[0] would still be the first round's.
    std::vector<Operation> operations;
    QElapsedTimer clock;
};

// Compares two lists per row, because a button without a usable target stays visible but disabled.
// Type 3 without a selection shows nine buttons and enables five: Back, Transfer to This Device,
// Refresh and the two view buttons.
TEST_F(ItemToolBarTest, EachCategoryShowsAndEnablesTheButtonsOfItsMask)
{
    struct Case
    {
        int type;
        bool noSelection;
        QStringList shown;
        QStringList enabled;
    };
    // Shared by the rows of types 1 and 3. For type 3, media.mid(1) drops the leading "Back", so
    // that "Add to Playlist" can be put second, where kToolBarOps has it.
    const QStringList media{"Back",
                            "Transfer to This Device",
                            "Transfer to Other Device",
                            "Transfer to Computer",
                            "Delete",
                            "Refresh",
                            "View by list",
                            "View by icon"};
    const QStringList photoLibrary{
        "Back", "Transfer to This Device", "Transfer to Other Device", "Transfer to Computer", "Delete", "Refresh"};
    // The two rows of type 3 differ only in noSelection: the shown list stays the same and the
    // enabled one shrinks. Type 20 expects no button at all, which leaves the category drop-down
    // alone on the bar.
    const Case cases[] = {
        {3, false, QStringList{"Back", "Add to Playlist"} + media.mid(1),
         QStringList{"Back", "Add to Playlist"} + media.mid(1)},
        {3,
         true,
         QStringList{"Back", "Add to Playlist"} + media.mid(1),
         {"Back", "Transfer to This Device", "Refresh", "View by list", "View by icon"}},
        {1, true, media, {"Back", "Transfer to This Device", "Refresh", "View by list", "View by icon"}},
        {17, true, photoLibrary, {"Back", "Transfer to This Device", "Refresh"}},
        {13,
         false,
         {"Back", "Transfer to Computer", "Delete", "Refresh"},
         {"Back", "Transfer to Computer", "Delete", "Refresh"}},
        {29,
         true,
         {"Back", "Transfer to This Device", "Transfer to Other Device", "Transfer to Computer", "Add", "Delete",
          "Refresh"},
         {"Back", "Transfer to This Device", "Add", "Refresh"}},
        {28, true, {"Back", "Transfer to Computer", "Refresh"}, {"Back", "Refresh"}},
        {20, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto bar = barOf(Phone, c.type);
        bar->updateMask(c.noSelection);
        EXPECT_EQ(shownButtons(*bar, false), c.shown);
        EXPECT_EQ(shownButtons(*bar, true), c.enabled);
        EXPECT_TRUE(bar->categoryButton()->isVisible()) << "the drop-down stays";
    }
}

// The mask depends on more than the type. For type 11 the Add button comes and goes with the
// selection, and an id with a fourth segment gets the photo library's buttons although its type is
// still 11.
TEST_F(ItemToolBarTest, TheAlbumListWithoutChoiceAndAlbumContentUseThePhotoLibraryMask)
{
    auto albums = barOf(Phone, 11);
    // The argument is noSelection, so false stands for a list with something selected.
    albums->updateMask(false);
    EXPECT_TRUE(albums->button(TBO_ADD)->isVisible());
    albums->updateMask(true);
    EXPECT_FALSE(albums->button(TBO_ADD)->isVisible());
    EXPECT_FALSE(albums->button(TBO_DELETE)->isEnabled());

    // Ids below an album (more than three segments).
    CItemToolBar album(makeId({Phone, 11, 7, 2}));
    album.show();
    album.updateMask(false);
    EXPECT_EQ(shownButtons(album, true), (QStringList{"Back", "Transfer to This Device", "Transfer to Other Device",
                                                      "Transfer to Computer", "Delete", "Refresh"}));
}

TEST_F(ItemToolBarTest, TheViewButtonsStoreTheModeAndAnnounceEveryClick)
{
    // The stored mode outlives a bar, so the test sets it before the bar reads it. True means
    // list: the list button must come up selected.
    setViewMode(5, true);
    auto bar = barOf(Phone, 5);
    bar->updateMask(false);
    CIconButton* list = bar->button(TBO_VIEW_LIST);
    CIconButton* icons = bar->button(TBO_VIEW_ICON);
    EXPECT_TRUE(list->isSelected());
    EXPECT_FALSE(icons->isSelected());
    // The second click hits the button that is already selected. It must neither switch the
    // selection off nor be swallowed, because each click has to be announced.
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(icons, Qt::LeftButton);
        EXPECT_FALSE(viewModeOf(5));
        EXPECT_TRUE(icons->isSelected());
        EXPECT_FALSE(list->isSelected());
    }
    QTest::mouseClick(list, Qt::LeftButton);
    EXPECT_TRUE(viewModeOf(5));
    QTest::mouseClick(bar->button(TBO_REFRESH), Qt::LeftButton);
    // Two icon clicks, one list click and one refresh make four. No wait is needed: these buttons
    // announce within the click, unlike the menu choices in the tests below.
    ASSERT_EQ(operations.size(), 4u);
    const int codes[] = {TBO_VIEW_ICON, TBO_VIEW_ICON, TBO_VIEW_LIST, TBO_REFRESH};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(operations[i].code, codes[i]);
        EXPECT_EQ(operations[i].argument, CKvID(-1));
    }
    // A page's own mask follows the stored mode too.
    setViewMode(5, false);
    // The last click left the list button selected, and the mode was then changed in the settings
    // alone. The icon button can become selected only if setMask reads the stored mode again.
    bar->setMask(toolBarMask(5, false));
    EXPECT_TRUE(icons->isSelected());
    bar->setMask(0);
    EXPECT_FALSE(icons->isVisible());
    EXPECT_TRUE(bar->categoryButton()->isVisible());
}

TEST_F(ItemToolBarTest, TransferToOtherDeviceNeedsASecondDeviceAndAnnouncesTheChoiceLater)
{
    auto bar = barOf(Phone, 17);
    bar->updateMask(false);
    CIconButton* other = bar->button(TBO_DEVICE_TO_DEVICE);
    {
        // Has to exist before the click, as the message opens and is answered inside mouseClick:
        // the count is already 1 on the next line.
        testsupport::PopupAnswerer answerer(testsupport::PopupAnswer::press(QObject::tr("OK")));
        QTest::mouseClick(other, Qt::LeftButton);
        ASSERT_EQ(answerer.count(), 1);
        EXPECT_EQ(answerer.seen()[0].text, QObject::tr("Please connect 2 devices at least."));
    }
    EXPECT_TRUE(operations.empty());

    // A second device running iOS 8 or later is offered by its name.
    tablet->setConnected(true);
    h.step();
    // The controller learns of the tablet with some delay. Clicking before getDevList names it
    // would bring the message again instead of the menu.
    ASSERT_TRUE(testsupport::waitUntil([&] { return h.controller().getDevList(Phone) == std::vector<int>{Tablet}; }));
    // Set up before the click so that it is ready when the menu opens. The same bar is used as
    // before, so the newly connected device must appear without another updateMask.
    testsupport::MenuAnswer answer(QStringLiteral("Demo iPad"));
    clock.start();
    QTest::mouseClick(other, Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return answer.answered(); }));
    EXPECT_EQ(answer.entries(), QStringList{"Demo iPad"});
    ASSERT_TRUE(testsupport::waitUntil([&] { return !operations.empty(); }));
    EXPECT_EQ(operations[0].code, TBO_DEVICE_TO_DEVICE);
    EXPECT_EQ(operations[0].argument, CKvID(Tablet));
    // Only a lower bound can be checked, because the clock also counts the time the menu was open.
    // The 5 ms allow for timer rounding.
    EXPECT_GE(operations[0].afterMs, CItemToolBar::MenuChoiceDelayMs - 5) << "after the menu has closed";
    EXPECT_EQ(operations.size(), 1u);
}

TEST_F(ItemToolBarTest, ThePlaylistMenuListsReadablePlaylistsAndANewOne)
{
    EXPECT_EQ(listPlaylists(makeId({Tablet, Playlists})).size(), 0u) << "no listing, no playlists";
    // The name of one playlist cannot be read.
    devbridgetest::failCalls(
        {.function = "DevBridge_GetAttributes", .key = L"A_NAME", .idPrefix = makeId({Phone, Playlists, hidden})},
        0xE1C0045, -1);
    const std::vector<PlaylistInfo> playlists = listPlaylists(makeId({Phone, Playlists}));
    ASSERT_EQ(playlists.size(), 2u);
    EXPECT_EQ(playlists[0].id, makeId({Phone, Playlists, road}));
    EXPECT_EQ(playlists[0].name, L"Road Trip");
    EXPECT_EQ(playlists[1].name, L"Gym");

    auto bar = barOf(Phone, 0);
    bar->updateMask(false);
    CIconButton* add = bar->button(TBO_PLAYLIST);
    const QString newPlaylist = QStringLiteral("+ ") + QObject::tr("Add Playlist");
    // An existing playlist is announced by its key alone, not by its full id, and the new one by
    // -1.
    const struct
    {
        QString choice;
        int argument;
    } choices[] = {{QStringLiteral("Gym"), gym}, {newPlaylist, -1}};
    for (const auto& choice : choices) {
        operations.clear();
        testsupport::MenuAnswer answer(choice.choice);
        clock.start();
        QTest::mouseClick(add, Qt::LeftButton);
        ASSERT_TRUE(testsupport::waitUntil([&] { return answer.answered(); }));
        EXPECT_EQ(answer.entries(), (QStringList{"Road Trip", "Gym", newPlaylist}));
        ASSERT_TRUE(testsupport::waitUntil([&] { return !operations.empty(); }));
        EXPECT_EQ(operations[0].code, TBO_PLAYLIST);
        EXPECT_EQ(operations[0].argument, CKvID(choice.argument));
        EXPECT_GE(operations[0].afterMs, CItemToolBar::MenuChoiceDelayMs - 5);
    }
    // One entry per choice: adding to an existing playlist and asking for a new one are counted
    // alike.
    EXPECT_EQ(program.usageActions(),
              (QStringList{"my_device_secondary/add2_playlist/1/1", "my_device_secondary/add2_playlist/1/1"}));

    // A device without playlists offers only the new one.
    auto tabletBar = barOf(Tablet, 0);
    testsupport::MenuAnswer answer(QString{});
    QTest::mouseClick(tabletBar->button(TBO_PLAYLIST), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return answer.answered(); }));
    EXPECT_EQ(answer.entries(), QStringList{newPlaylist});
}

// Checks texts that were already built when the language changes, so that a menu opened once does
// not keep its old wording.
TEST_F(ItemToolBarTest, ToolTipsAndTheNewPlaylistEntryFollowTheLanguage)
{
    auto bar = barOf(Phone, 0);
    bar->updateMask(false);
    {
        // Opening the menu once creates it. Without this round there would be no entry to
        // translate when the language changes below.
        testsupport::MenuAnswer close(QString{});
        QTest::mouseClick(bar->button(TBO_PLAYLIST), Qt::LeftButton);
        ASSERT_TRUE(testsupport::waitUntil([&] { return close.answered(); }));
    }
    const QStringList german = contenttest::inGerman({"Back", "Add Playlist"});
    const QString& back = german[0];
    const QString& addPlaylist = german[1];
    // Guards the checks below: if no German text were found, they would compare English with
    // English and prove nothing.
    ASSERT_NE(back, QStringLiteral("Back"));
    EXPECT_EQ(bar->button(TBO_HOME)->toolTip(), back);
    QMenu* menu = bar->button(TBO_PLAYLIST)->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().last()->text(), QStringLiteral("+ ") + addPlaylist);
    // The bar still carries the German texts here; this call makes it look them up again, which
    // brings English back.
    CUIObject::retranslateAll();
    EXPECT_EQ(bar->button(TBO_HOME)->toolTip(), QStringLiteral("Back"));
}

} // namespace
