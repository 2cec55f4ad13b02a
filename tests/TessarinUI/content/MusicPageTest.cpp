// The music page over a folder device: the playlists load with all songs
// first and its songs shown, switching makes each song page once and keeps
// it, playlist operations reach the category page with the playlist's id,
// and every song page reports into the page's one status bar.

#include "ContentFixtures.h"
#include "ControllerHarness.h"
#include "DataType.h"
#include "content/models/ItemModel.h"
#include "content/models/ItemRoles.h"
#include "content/models/PlaylistModel.h"
#include "content/pages/DetailPageBars.h"
#include "content/pages/PlayListDetailPage.h"
#include "content/pages/PlaylistRightPage.h"
#include "content/pages/SongDetailPage.h"
#include "content/views/IconView.h"
#include "content/views/ItemListView.h"
#include "content/views/ItemToolBar.h"
#include "content/views/PlaylistView.h"
#include "content/views/ToolBarOp.h"
#include "core/settings/ViewMode.h"
#include "core/tasks/CoreMetaTypes.h"
#include "support/PopupAnswerer.h"
#include "support/QtWait.h"
#include "widgets/IDTab.h"
#include "widgets/SyncButton.h"
#include "widgets/Tab.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using controllertest::makeId;

namespace {

// A playlist is makeId({Device, Playlists, key}), while the entry for all songs is makeId({Device,
// Songs}), with another type and no third segment.
constexpr int Device = 1;
constexpr int Songs = DT_MusicAllSong;
constexpr int Playlists = DT_Music;

// One sigDetailOperate of the page, in the order of arrival.
struct Operation
{
    int op;
    CKvID id;
};

// The page is declared after the harness, so it is destroyed while controller and devices still
// exist.
class MusicPageTest : public testing::Test
{
protected:
    // Fills the device first, then starts the harness, then builds the page. The contents give the
    // counts used below: three songs in all, two in Road Trip, none in Quiet.
    void SetUp() override
    {
        registerCoreMetaTypes();
        phone = &h.addDevice(Device);
        for (const char* title : {"Intro", "Drive", "Run"})
            songs.push_back(phone->addMedia(Songs, std::string(title) + ".mp3", std::string(800, 'x'),
                                            {{"A_NAME", "text", title}}));
        road = phone->addContainer(Playlists, "Road Trip");
        phone->addEntry(Playlists, road, Songs, songs[0]);
        phone->addEntry(Playlists, road, Songs, songs[1]);
        quiet = phone->addContainer(Playlists, "Quiet");
        h.start();
        h.step();

        page = std::make_unique<CPlayListDetailPage>(category(), nullptr);
        page->buildPages();
        // Connected before the playlists are handed over, so the operation that fill() sets off is
        // recorded too. Tests that look at operations[0] clear the list first.
        QObject::connect(page.get(), &CDetailPage::sigDetailOperate, [this](int op, CKvID id) {
            operations.push_back({op, id});
        });
        page->resize(1000, 600);
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }

    static CKvID category() { return makeId({Device, Playlists}); }

    // Reads the playlists through the controller. For the device of SetUp this gives three ids:
    // all songs, Road Trip and Quiet, the rows 0, 1 and 2 that press() takes.
    QVector<CKvID> refreshed()
    {
        QVector<CKvID> ids;
        h.controller().getChildren(category(), &ids, false, true);
        return ids;
    }

    // Hands the playlists over as the category page does, and waits until
    // the current one's songs show.
    void fill(const QVector<CKvID>& ids)
    {
        // Created before setItems, so the signal counts even if it is sent within that call.
        QSignalSpy shown(view(), &PlaylistView::sigShowMusic);
        page->setItems(ids, false);
        // The page has to switch to its views at once, before the songs have arrived.
        EXPECT_EQ(page->pageTab()->currentIndex(), CDetailPage::ViewsPage);
        ASSERT_TRUE(testsupport::waitUntil([&] { return shown.count() == 1; }));
    }

    PlaylistView* view() const { return page->rightPage()->playlistView(); }
    // Asks anew each time, since the shown page changes with the playlist. It can be null, for
    // example after a reload that leaves no row current.
    SongDetailPage* shownSongs() const { return page->rightPage()->currentSongPage(); }
    // A press without a release is enough to switch. The position is relative to the viewport,
    // because that widget receives the mouse events of an item view.
    void press(int row)
    {
        QTest::mousePress(view()->viewport(), Qt::LeftButton, {},
                          view()->visualRect(view()->model()->index(row, 0)).center());
    }

    contenttest::ShippedProgram program;
    controllertest::ControllerHarness h;
    testsupport::FixtureDevice* phone = nullptr;
    std::vector<int> songs;
    int road = 0, quiet = 0;
    std::unique_ptr<CPlayListDetailPage> page;
    std::vector<Operation> operations;
};

TEST_F(MusicPageTest, PlaylistsLoadThenAllSongsShowWithTheirCounts)
{
    fill(refreshed());
    ASSERT_EQ(view()->model()->rowCount(), 3);
    EXPECT_TRUE(view()->isEnabled());
    SongDetailPage* all = shownSongs();
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->getID(), makeId({Device, Songs}));
    EXPECT_EQ(all->model()->checkableCount(), 3);
    EXPECT_EQ(all->pageTab()->currentIndex(), CDetailPage::ViewsPage);
    EXPECT_FALSE(all->toolBar()->isVisible()) << "the song pages have no tool bar";
    // The page has no song model of its own to offer; it passes on that of the song page being
    // shown.
    EXPECT_EQ(page->model(), all->model());
    EXPECT_TRUE(page->hasItems());
    EXPECT_EQ(page->statusBar()->text(), QStringLiteral("Selected: 0/3 item(s)."));
    EXPECT_EQ(all->statusBar(), page->statusBar()) << "one status bar for every song page";
    EXPECT_EQ(page->currentPlaylistId(), makeId({Device, Songs}));
    // The category page re-applies the stored view mode.
    ASSERT_FALSE(operations.empty());
    // The stored mode may be either one, so the expected code is derived from it. The last entry
    // is checked because earlier ones may come from loading.
    EXPECT_EQ(operations.back().op, viewModeOf(Playlists) ? TBO_VIEW_LIST : TBO_VIEW_ICON);
    EXPECT_EQ(operations.back().id, category());
}

// Follows one song page through a switch away and back: it must be the same object with the same
// songs, without another read from the device.
TEST_F(MusicPageTest, EachPlaylistGetsItsPageOnceAndKeepsItsSongs)
{
    fill(refreshed());
    press(1);
    SongDetailPage* roadPage = shownSongs();
    ASSERT_NE(roadPage, nullptr);
    EXPECT_EQ(roadPage->getID(), makeId({Device, Playlists, road}));
    EXPECT_EQ(roadPage->model()->checkableCount(), 2);
    EXPECT_EQ(roadPage->iconView()->rootId(), makeId({Device, Playlists, road}));
    EXPECT_EQ(view()->currentRow(), 1);
    EXPECT_EQ(page->currentPlaylistId(), makeId({Device, Playlists, road}));

    // An empty playlist shows the notice.
    press(2);
    SongDetailPage* quietPage = shownSongs();
    ASSERT_NE(quietPage, roadPage);
    EXPECT_EQ(quietPage->pageTab()->currentIndex(), CDetailPage::NoItemPage);
    EXPECT_EQ(quietPage->noItemLabel()->text(), QStringLiteral("No Music yet."));

    // Back to the first: the same page with the songs it had, although the
    // device has another song in it by now.
    phone->addEntry(Playlists, road, Songs, songs[2]);
    phone->writeTables();
    // Empties the call log, so that whatever it holds afterwards was caused by the second visit.
    devbridgetest::clearCalls();
    press(1);
    EXPECT_EQ(shownSongs(), roadPage);
    EXPECT_EQ(roadPage->model()->checkableCount(), 2);
    EXPECT_TRUE(h.calls("DevBridge_GetChildren").empty()) << "not read again";
}

TEST_F(MusicPageTest, ChecksOfTheShownSongsGoToTheStatusBarAndTheTransfers)
{
    fill(refreshed());
    press(1);
    SongDetailPage* roadPage = shownSongs();
    const CKvID first = roadPage->model()->index(0, 0).data(ItemIdRole).value<CKvID>();
    roadPage->iconView()->toggleCheck(first);
    // The status bar may follow the check with a delay, hence the wait. Only the start is
    // compared, as the text goes on after the counts.
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return page->statusBar()->text().startsWith(QStringLiteral("Selected: 1/2")); }));
    std::list<CKvID> checked;
    qint64 size = 0;
    // True tells that something is checked; the list and the size are filled through the
    // references. One song of 800 bytes gives a size of 800.
    EXPECT_TRUE(page->checkedItems(checked, size));
    EXPECT_EQ(checked, std::list<CKvID>{first});
    EXPECT_EQ(size, 800);
    EXPECT_TRUE(h.delegate.refreshes().empty() || h.delegate.refreshes().back().type != Playlists)
        << "song lists keep their counts to themselves";
}

TEST_F(MusicPageTest, PlaylistOperationsReachTheCategoryPageWithThePlaylistId)
{
    fill(refreshed());
    operations.clear();
    page->rightPage()->addButton()->click();
    ASSERT_EQ(operations.size(), 1u);
    EXPECT_EQ(operations[0].op, TBO_ADD);
    // The key -1 takes the place of a playlist that does not exist yet.
    EXPECT_EQ(operations[0].id, makeId({Device, Playlists, -1})) << "no playlist yet";

    // A song page's operation (an import into the playlist) passes as it is.
    press(1);
    operations.clear();
    // Emitted on behalf of the song page: the category page must hear the same code and id, not
    // the id of the category.
    emit shownSongs()->sigDetailOperate(TBO_PC_TO_DEVICE, makeId({Device, Playlists, road}));
    ASSERT_EQ(operations.size(), 1u);
    EXPECT_EQ(operations[0].op, TBO_PC_TO_DEVICE);
    EXPECT_EQ(operations[0].id, makeId({Device, Playlists, road}));

    operations.clear();
    // Has to be in place before the deletion, because the question is asked inside
    // deletePlaylistAt.
    testsupport::PopupAnswerer answerer(testsupport::PopupAnswer::press(QStringLiteral("Yes")));
    // Row 2 is deleted while row 1 is current, so the id must come from the index passed in and
    // not from the current playlist.
    ASSERT_TRUE(view()->deletePlaylistAt(view()->model()->index(2, 0)));
    ASSERT_GE(operations.size(), 1u);
    EXPECT_EQ(operations[0].op, TBO_DELETE);
    EXPECT_EQ(operations[0].id, makeId({Device, Playlists, quiet}));
}

TEST_F(MusicPageTest, AResetEmptiesThePageAndAShorterReloadShowsNoPlaylist)
{
    fill(refreshed());
    press(2);
    // Becomes null when the page is destroyed, which a plain pointer could not show.
    QPointer<SongDetailPage> quietPage = shownSongs();
    page->reset();
    EXPECT_EQ(page->pageTab()->currentIndex(), CDetailPage::BlankPage);
    EXPECT_EQ(view()->model()->rowCount(), 0);
    EXPECT_EQ(page->rightPage()->songPageOf(makeId({Device, Playlists, quiet})), nullptr);
    // deleteLater() takes effect only when its event is delivered. The test runs outside an event
    // loop, so it delivers these events itself before looking at the pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(quietPage.isNull()) << "the song pages go";
    // With no song page left, the model is null and checkedItems has to answer false instead of
    // using it.
    EXPECT_EQ(page->model(), nullptr);
    std::list<CKvID> none;
    qint64 size = 0;
    EXPECT_FALSE(page->checkedItems(none, size));

    // The remembered row (2) lies beyond the new list: no playlist shows.
    fill({makeId({Device, Songs})});
    EXPECT_EQ(shownSongs(), nullptr);
    EXPECT_EQ(page->pageTab()->currentIndex(), CDetailPage::ViewsPage) << "never the empty notice";
}

} // namespace
