// The playlist list over a folder device: the model's batched load and its
// resets, the row layout and painting, presses that switch or delete a
// playlist, and the dialog that creates one.

#include "ContentFixtures.h"
#include "ControllerHarness.h"
#include "DataType.h"
#include "content/models/ItemRoles.h"
#include "content/models/PlaylistModel.h"
#include "content/models/Playlists.h"
#include "content/pages/CreatePlaylistDialog.h"
#include "content/views/PlaylistView.h"
#include "content/views/ToolBarOp.h"
#include "core/tasks/CoreMetaTypes.h"
#include "support/PopupAnswerer.h"
#include "support/QtWait.h"
#include "support/Screenshot.h"
#include "widgets/DisconnectNotice.h"
#include "widgets/Edits.h"
#include "widgets/SyncButton.h"

#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using controllertest::makeId;
using testsupport::PopupAnswer;
using testsupport::PopupAnswerer;

namespace {

// The fixture fills a folder-backed phone, refreshed() collects the ids that a refresh hands over,
// and these feed either a bare PlaylistModel or a PlaylistView. Loading runs on a timer, so rows
// are read only after a finished signal has been awaited. A delete press needs a hovered paint
// before it, because painting stores the icon rectangle the press aims at. The dialog tests queue
// their steps on a PopupAnswerer before the blocking exec(), then judge the result by the recorded
// bridge calls and by listPlaylists().
constexpr int Device = 1;
constexpr int Tablet = 2;
constexpr int Songs = DT_MusicAllSong;
constexpr int Playlists = DT_Music;

// A phone with four songs and three playlists: "Road Trip" (two songs),
// "Gym" (one) and "Quiet" (none); a tablet beside it.
class PlaylistTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Registered before any spy or queued connection exists, since Qt can record and carry
        // only argument types it knows.
        registerCoreMetaTypes();
        phone = &h.addDevice(Device);
        // Keys are stored in title order, so songs[0] is Intro, songs[1] Drive, songs[2] Run and
        // songs[3] Sleep.
        for (const char* title : {"Intro", "Drive", "Run", "Sleep"})
            songs.push_back(phone->addMedia(Songs, std::string(title) + ".mp3", std::string(800, 'x'),
                                            {{"A_NAME", "text", title}}));
        // The order of creation fixes the rows the tests use by number: behind "All songs" in row
        // 0 come Road Trip in 1, Gym in 2 and Quiet in 3.
        road = phone->addContainer(Playlists, "Road Trip");
        phone->addEntry(Playlists, road, Songs, songs[0]);
        phone->addEntry(Playlists, road, Songs, songs[1]);
        gym = phone->addContainer(Playlists, "Gym");
        phone->addEntry(Playlists, gym, Songs, songs[2]);
        quiet = phone->addContainer(Playlists, "Quiet");
        // Gives the disconnect test a device that can leave without being the one the dialog works
        // on.
        h.addDevice(Tablet, "Test iPad");
        h.start();
        h.step();
    }

    // What a refresh of the music category hands over: all songs first.
    QVector<CKvID> refreshed()
    {
        QVector<CKvID> ids;
        h.controller().getChildren(makeId({Device, Playlists}), &ids, false, true);
        return ids;
    }

    // Does not ask the device, so it also builds ids of playlists that do not exist, as the tests
    // with keys from 5000 up need.
    static CKvID playlist(int key) { return makeId({Device, Playlists, key}); }

    // Loads ids into the view's model and waits for the end of the load.
    void load(PlaylistView& view, const QVector<CKvID>& ids)
    {
        // A fresh spy for each call, set before the load starts, so a count of 1 means this load
        // and not an earlier one.
        QSignalSpy shown(&view, &PlaylistView::sigShowMusic);
        view.loadPlaylists(ids);
        EXPECT_FALSE(view.isEnabled()) << "disabled while loading";
        // A failed ASSERT leaves only this helper; the calling test goes on and fails at its own
        // row checks.
        ASSERT_TRUE(testsupport::waitUntil([&] { return shown.count() == 1; }));
        EXPECT_TRUE(view.isEnabled());
    }

    // Returns a view with four loaded rows. It is exposed before the load so that visualRect()
    // answers for a window that is laid out, and the checks are EXPECTs because ASSERT cannot be
    // used in a function that returns a value.
    std::unique_ptr<PlaylistView> shownView()
    {
        auto view = std::make_unique<PlaylistView>(makeId({Device, Playlists}), nullptr);
        // Four rows of 38 pixels take 152 of the 400, so the rows keep their full width.
        view->resize(PlaylistItemDelegate::ItemWidth, 400);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        load(*view, refreshed());
        return view;
    }

    // Paints a row as the list does while the pointer is over it.
    static void paintHovered(PlaylistView& view, int row)
    {
        QStyleOptionViewItem option;
        // Copies the enabled state of the viewport into the option, which is how a disabled list
        // reaches the delegate as disabled.
        option.initFrom(view.viewport());
        option.widget = &view;
        option.rect = view.visualRect(view.model()->index(row, 0));
        option.state |= QStyle::State_MouseOver;
        // As large as the viewport because the row's rectangle is in viewport coordinates. The
        // image is never read: what callers want is the rectangle that paint() stores under
        // DeleteRectRole.
        QImage canvas(view.viewport()->size(), QImage::Format_ARGB32);
        QPainter painter(&canvas);
        view.itemDelegate()->paint(&painter, option, view.model()->index(row, 0));
    }

    // A press in the middle of the row's delete icon.
    static void pressDelete(PlaylistView& view, int row)
    {
        // Filled only by an earlier paintHovered() of the same row; without it the rectangle is
        // empty and the helper stops before pressing.
        const QRect icon = view.model()->index(row, 0).data(DeleteRectRole).toRect();
        ASSERT_FALSE(icon.isEmpty());
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, icon.center());
    }

    // Members are destroyed in reverse order, so the harness goes before this one.
    contenttest::ShippedProgram program;
    controllertest::ControllerHarness h;
    testsupport::FixtureDevice* phone = nullptr;
    std::vector<int> songs;
    int road = 0, gym = 0, quiet = 0;
};

TEST_F(PlaylistTest, AllSongsComeFirstThenEachPlaylistWithItsName)
{
    PlaylistModel model(makeId({Device, Playlists}), nullptr);
    QSignalSpy finished(&model, &PlaylistModel::sigLoadPlaylistFinished);
    // The name of "Gym" cannot be read: its row shows only its count.
    devbridgetest::failCalls({.function = "DevBridge_GetAttributes", .key = L"A_NAME", .idPrefix = playlist(gym)},
                             makeStatus(28, 0x45));
    // Only the name lookup of Gym was made to fail. The count comes from a different call, so the
    // row stays in the list with its 1.
    model.setPlaylists(refreshed());
    ASSERT_TRUE(testsupport::waitUntil([&] { return finished.count() == 1; }));

    struct Row
    {
        QString name;
        int count;
        CKvID id;
    };
    const Row expected[] = {{QStringLiteral("All songs"), 4, makeId({Device, Songs})},
                            {QStringLiteral("Road Trip"), 2, playlist(road)},
                            {QString(), 1, playlist(gym)},
                            {QStringLiteral("Quiet"), 0, playlist(quiet)}};
    ASSERT_EQ(model.rowCount(), 4);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        const QModelIndex index = model.index(row, 0);
        EXPECT_EQ(index.data(Qt::DisplayRole).toString(), expected[row].name);
        EXPECT_EQ(index.data(Qt::ToolTipRole).toString(), expected[row].name);
        EXPECT_EQ(index.data(PlaylistSongCountRole).toInt(), expected[row].count);
        EXPECT_EQ(model.playlistId(row), expected[row].id);
        EXPECT_FALSE(index.data(Qt::DecorationRole).isValid());
    }
    // The display role says "All songs" while the info holds "All", so the longer label is the
    // model's and does not come from the stored name.
    EXPECT_EQ(makePlaylistInfo(makeId({Device, Songs})).name, L"All") << "stored under its short name";
    EXPECT_FALSE(model.index(4, 0).isValid());
    // A row past the end gives a null id, which lets callers ask for a row that may have gone.
    EXPECT_TRUE(model.playlistId(4).isNull());
    EXPECT_EQ(model.currentRow(), 0) << "no row chosen yet";
    // With four rows, 7 is ignored rather than clamped to 3: the current row stays 0.
    model.setCurrentRow(7);
    EXPECT_EQ(model.currentRow(), 0) << "only existing rows";
    model.setCurrentRow(2);
    EXPECT_EQ(model.currentRow(), 2);
}

TEST_F(PlaylistTest, TwoAndAHalfThousandPlaylistsLoadInThreeBatchesAndAppearInOneReset)
{
    QVector<CKvID> ids = refreshed();
    // Four real ids plus keys 5000 to 7495 make 2500.
    for (int key = 5000; ids.size() < 2500; ++key)
        ids << playlist(key); // unknown to the device: nameless, no songs
    PlaylistModel model(makeId({Device, Playlists}), nullptr);
    // The two counters differ exactly while a reset is open, which is what each tick records.
    int begun = 0, ended = 0;
    QObject::connect(&model, &QAbstractItemModel::modelAboutToBeReset, [&] { ++begun; });
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++ended; });
    QSignalSpy finished(&model, &PlaylistModel::sigLoadPlaylistFinished);
    struct Tick
    {
        size_t counted;
        int rows;
        bool resetOpen;
    };
    std::vector<Tick> ticks;
    auto* timer = model.findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    // Qt calls slots in the order they were connected, so this runs after the handler the model
    // connected when it was built. That is why the first tick already finds 1000 records counted.
    QObject::connect(timer, &QTimer::timeout, [&] {
        ticks.push_back({h.calls("DevBridge_CountChildren").size(), model.rowCount(), begun != ended});
    });

    // Drops the calls made so far, so that the ticks count from zero.
    devbridgetest::clearCalls();
    model.setPlaylists(ids);
    EXPECT_EQ(model.rowCount(), 0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return finished.count() == 1; }));
    // 1000, 1000 and 500 records; the fourth tick ends the load.
    ASSERT_EQ(ticks.size(), 4u);
    // Running totals, one count call for each record. The last value repeats because the closing
    // tick finds no record left to read.
    const size_t counted[] = {1000, 2000, 2500, 2500};
    for (size_t i = 0; i < ticks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ticks[i].counted, counted[i]);
        // A view attached to the model would paint between ticks, so no reset may be open at any
        // of them.
        EXPECT_FALSE(ticks[i].resetOpen);
        EXPECT_EQ(ticks[i].rows, i < 3 ? 0 : 2500) << "rows appear once, at the end";
    }
    EXPECT_EQ(begun, 2) << "emptied at the start, filled at the end";
    EXPECT_EQ(ended, 2);
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("All songs"));
    // An id the device does not know is kept as a row with the count 0 and does not break off the
    // load.
    EXPECT_EQ(model.index(2499, 0).data(PlaylistSongCountRole).toInt(), 0);

    // An empty list: the first tick ends the load.
    ticks.clear();
    // Even with nothing to read, the finish comes from the timer and not from within
    // setPlaylists(), so callers can wait for it in the same way.
    model.setPlaylists({});
    ASSERT_TRUE(testsupport::waitUntil([&] { return finished.count() == 2; }));
    EXPECT_EQ(ticks.size(), 1u);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(PlaylistTest, ReloadsAndClearsDuringALoadLeaveNoResetOpen)
{
    PlaylistModel model(makeId({Device, Playlists}), nullptr);
    int begun = 0, ended = 0;
    QObject::connect(&model, &QAbstractItemModel::modelAboutToBeReset, [&] { ++begun; });
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++ended; });
    QSignalSpy finished(&model, &PlaylistModel::sigLoadPlaylistFinished);
    // One complete load first, so that there are rows to replace and a row 3 to choose.
    model.setPlaylists(refreshed());
    ASSERT_TRUE(testsupport::waitUntil([&] { return finished.count() == 1; }));
    model.setCurrentRow(3);

    // A second load replaces the first before it ended.
    model.setPlaylists({playlist(quiet), playlist(road)});
    // Only this load may finish: the count goes from 1 to 2, and not to 3 for the pair that was
    // dropped.
    model.setPlaylists({playlist(gym)});
    EXPECT_EQ(begun, ended);
    ASSERT_TRUE(testsupport::waitUntil([&] { return finished.count() == 2; }));
    // Three tick lengths give a timer left over from the dropped load the time to fire, so a late
    // finish would show up in the count.
    QTest::qWait(3 * PlaylistModel::TickMs);
    EXPECT_EQ(finished.count(), 2) << "the dropped load never finishes";
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.playlistId(0), playlist(gym));

    // Cleared while loading: empty at once, and the load is over.
    model.setPlaylists(refreshed());
    model.clear();
    EXPECT_EQ(begun, ended);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.isLoading());
    QTest::qWait(3 * PlaylistModel::TickMs);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(finished.count(), 2);
    // setCurrentRow() checks the range only when it is called. Here the current row is 3 in an
    // empty model, so code that uses currentRow() must expect a row that does not exist.
    EXPECT_EQ(model.currentRow(), 3) << "the current row outlives clears and reloads";
}

TEST_F(PlaylistTest, RowTextsGiveTheCountItsRoomAndRowsNarrowWhenCrowded)
{
    QFont font;
    // A size in pixels keeps the measured widths independent of the screen's resolution.
    font.setPixelSize(14);
    const QFontMetrics metrics(font);
    const QRect rowRect(15, 38, 205, 38);
    const QRect text = PlaylistItemDelegate::textRect(rowRect, 16, false);
    // Of the 220 pixels, 15 go to the indent, 16 to the icon and 5 to the gap, which leaves 184.
    // The scroll bar takes that down to 169, and a row without an icon has 200.
    EXPECT_EQ(text.width(), 220 - 15 - 16 - 5);
    EXPECT_EQ(PlaylistItemDelegate::textRect(rowRect, 16, true).width(), text.width() - 15);
    EXPECT_EQ(PlaylistItemDelegate::textRect(rowRect, 0, false).width(), 220 - 15 - 5) << "first row: no icon";

    struct Case
    {
        const char* what;
        QString name;
        int count;
    };
    const Case cases[] = {
        {"fits", QStringLiteral("Gym"), 12},
        {"long name", QStringLiteral("A very long playlist name that cannot fit"), 7},
        {"count wider than 80 pixels", QStringLiteral("Road Trip"), 2000000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto texts = PlaylistItemDelegate::layoutRowText(metrics, c.name, c.count, text);
        const QString count = QStringLiteral("(%1)").arg(c.count);
        // The count is granted its own width, but no more than 80 pixels; the name has to fit in
        // what remains.
        const int countRoom = std::min(metrics.horizontalAdvance(count), 80);
        EXPECT_LE(metrics.horizontalAdvance(texts.name), text.width() - countRoom);
        // The count follows the name without a gap and owns the rest of the row, so a short name
        // leaves it more than the room it was granted.
        EXPECT_EQ(texts.countRect.left(), text.left() + metrics.horizontalAdvance(texts.name));
        EXPECT_EQ(texts.countRect.right(), text.right());
        EXPECT_LE(metrics.horizontalAdvance(texts.count), texts.countRect.width());
        // Which outcome is expected follows from the widths just measured, not from the case, so
        // the test holds with any font: both whole, the name cut, or the count cut.
        if (metrics.horizontalAdvance(c.name + count) <= text.width()) {
            EXPECT_EQ(texts.name, c.name);
            EXPECT_EQ(texts.count, count);
        } else if (countRoom < 80) {
            EXPECT_TRUE(texts.name.endsWith(QChar(0x2026))) << texts.name.toStdString();
            EXPECT_EQ(texts.count, count) << "the count stays whole";
        } else {
            // The count is cut at its front, so its last digits and the closing bracket are what
            // stays readable.
            EXPECT_TRUE(texts.count.startsWith(QChar(0x2026))) << texts.count.toStdString();
        }
    }

    // Twelve rows: every row is narrower by the scroll bar.
    PlaylistModel model(makeId({Device, Playlists}), nullptr);
    PlaylistItemDelegate delegate(nullptr);
    QSignalSpy finished(&model, &PlaylistModel::sigLoadPlaylistFinished);
    QVector<CKvID> ids = refreshed();
    model.setPlaylists(ids);
    ASSERT_TRUE(testsupport::waitUntil([&] { return finished.count() == 1; }));
    // The style option is empty, so the width can come only from the row and its model: 220 with
    // four rows.
    EXPECT_EQ(delegate.sizeHint({}, model.index(0, 0)), QSize(220, 38));
    for (int key = 5000; ids.size() < 12; ++key)
        ids << playlist(key);
    model.setPlaylists(ids);
    ASSERT_TRUE(testsupport::waitUntil([&] { return finished.count() == 2; }));
    // With twelve rows each one gives up 15 pixels to the scroll bar, 220 - 15 = 205.
    EXPECT_EQ(delegate.sizeHint({}, model.index(0, 0)), QSize(205, 38));
}

TEST_F(PlaylistTest, AHoveredRowShowsItsDeleteIconExceptTheFirstAndADisabledList)
{
    auto view = shownView();
    // Nothing stored before any row was painted hovered.
    EXPECT_TRUE(view->model()->index(1, 0).data(DeleteRectRole).toRect().isNull());
    paintHovered(*view, 1);
    const QRect row = view->visualRect(view->model()->index(1, 0));
    const QRect icon = view->model()->index(1, 0).data(DeleteRectRole).toRect();
    EXPECT_EQ(icon.size(), QSize(16, 16));
    // The row is moved in by the 15 pixel indent first, which gives textRect() the same kind of
    // rectangle as in the layout test. The icon starts 5 pixels behind the text, and (38 - 16) / 2
    // = 11 pixels below the row's top.
    EXPECT_EQ(icon.left(), PlaylistItemDelegate::textRect(row.adjusted(15, 0, 0, 0), 16, false).right() + 5);
    EXPECT_EQ(icon.top(), row.top() + (38 - 16) / 2);

    paintHovered(*view, 0);
    EXPECT_TRUE(view->model()->index(0, 0).data(DeleteRectRole).toRect().isEmpty()) << "all songs stay";
    // Row 2 has not been painted yet, so a null rectangle afterwards shows that painting a
    // disabled list stores nothing.
    view->setEnabled(false);
    paintHovered(*view, 2);
    EXPECT_TRUE(view->model()->index(2, 0).data(DeleteRectRole).toRect().isNull());

    // The current row's name and count are drawn blue, the others black.
    view->setEnabled(true);
    view->playlistModel()->setCurrentRow(2);
    const QImage shot = testsupport::saveScreenshot(view.get(), QStringLiteral("playlist-list.png"));
    const auto bluePixels = [&](int row) {
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        int hits = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor pixel = shot.pixelColor(x, y);
                // White fails on its red part and black on its blue part, so neither background
                // nor ordinary text is counted.
                hits += pixel.blue() > 200 && pixel.red() < 150;
            }
        }
        return hits;
    };
    // Only a lower bound, because the number of coloured pixels depends on the font and its
    // smoothing.
    EXPECT_GT(bluePixels(2), 20);
    EXPECT_EQ(bluePixels(3), 0);
}

TEST_F(PlaylistTest, PressingARowSwitchesToItButNotTheCurrentOne)
{
    auto view = shownView();
    QSignalSpy switched(view.get(), &PlaylistView::sigSwitchPlaylist);
    // The centre is clear of the icon at the right end, and the row was never painted hovered, so
    // this press cannot count as a delete.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(2, 0)).center());
    ASSERT_EQ(switched.count(), 1);
    EXPECT_EQ(switched.at(0).at(0).toInt(), 2);
    // Made current explicitly, so that the same press now meets the row that is already shown.
    view->playlistModel()->setCurrentRow(2);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(2, 0)).center());
    EXPECT_EQ(switched.count(), 1) << "the current row again";
    EXPECT_EQ(view->currentPlaylistId(), playlist(gym));
}

TEST_F(PlaylistTest, DeletingAsksFirstAndKeepsTheShownPlaylistShown)
{
    struct Case
    {
        const char* what;
        int current;
        int deleted;
        int switchedTo; // the row the list switches to afterwards
        CKvID shownAfter;
    };
    // The rows are All songs, Road Trip, Gym, Quiet. Deleting row 1 while 3 is shown moves Quiet
    // up to 2, so the list switches to 2. Deleting the shown row keeps its number, now held by the
    // next playlist, unless it was the last: then 3 becomes 2. Deleting a later row changes
    // nothing, yet the switch is still signalled.
    const Case cases[] = {
        {"a row before the shown one", 3, 1, 2, playlist(quiet)},
        {"the shown row: the next takes its place", 1, 1, 1, playlist(gym)},
        {"the shown last row: the one before it", 3, 3, 2, playlist(gym)},
        {"a row after the shown one", 1, 2, 1, playlist(road)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every round gets its four rows back from the phone: the view removes just its own row
        // and leaves the deletion on the device to whoever receives sigOperateItem.
        auto view = shownView();
        view->playlistModel()->setCurrentRow(c.current);
        // Read before the press, because afterwards this row number belongs to another playlist or
        // to none.
        const CKvID deleted = view->playlistModel()->playlistId(c.deleted);
        QSignalSpy operated(view.get(), &PlaylistView::sigOperateItem);
        QSignalSpy switched(view.get(), &PlaylistView::sigSwitchPlaylist);
        paintHovered(*view, c.deleted);

        // "No": nothing changes.
        PopupAnswerer answerer;
        // Queued before the press, which returns only once the question has been answered.
        answerer.answerNext(PopupAnswer::press(QStringLiteral("No")));
        pressDelete(*view, c.deleted);
        ASSERT_EQ(answerer.count(), 1);
        EXPECT_EQ(answerer.seen()[0].text, QStringLiteral("Are you sure you want to delete the selected item(s)?"));
        EXPECT_EQ(view->model()->rowCount(), 4);
        EXPECT_EQ(operated.count(), 0);
        EXPECT_EQ(switched.count(), 0);

        answerer.answerNext(PopupAnswer::press(QStringLiteral("Yes")));
        // The icon rectangle stored by the one hovered paint is still there after "No", so no
        // second paint is needed.
        pressDelete(*view, c.deleted);
        ASSERT_EQ(answerer.count(), 2);
        ASSERT_EQ(view->model()->rowCount(), 3);
        // Also holds when the last row was deleted: row 3 of three rows gives a null id.
        EXPECT_NE(view->playlistModel()->playlistId(c.deleted), deleted);
        ASSERT_EQ(operated.count(), 1);
        EXPECT_EQ(operated.at(0).at(0).toInt(), TBO_DELETE);
        // The signal carries the playlist's key, not its row, which is out of date by now.
        EXPECT_EQ(operated.at(0).at(1).toInt(), lastSegment(deleted));
        ASSERT_EQ(switched.count(), 1);
        EXPECT_EQ(switched.at(0).at(0).toInt(), c.switchedTo);
        EXPECT_EQ(view->playlistModel()->playlistId(c.switchedTo), c.shownAfter);
        ASSERT_FALSE(h.delegate.refreshes().empty());
        // The closing 3 equals the rows left, the all-songs row included.
        EXPECT_EQ(h.delegate.refreshes().back(), (controllertest::CountRefresh{Device, Playlists, 0, 3}));
    }
}

TEST_F(PlaylistTest, TheFirstRowAndTheLastPlaylistLeft)
{
    auto view = shownView();
    PopupAnswerer answerer(PopupAnswer::press(QStringLiteral("Yes")));
    // Where row 0 would have its icon, a press only selects.
    const QRect first = view->visualRect(view->model()->index(0, 0));
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(first.right() - 12, first.center().y()));
    // The call refuses on its own, without asking, so row 0 is protected even where no press on an
    // icon comes first.
    EXPECT_FALSE(view->deletePlaylistAt(view->model()->index(0, 0)));
    EXPECT_EQ(answerer.count(), 0);
    EXPECT_EQ(view->model()->rowCount(), 4);

    // A list of one playlist (no all-songs row): deleting it leaves nothing to show.
    load(*view, {playlist(gym)});
    QSignalSpy reset(view.get(), &PlaylistView::sigResetStatus);
    QSignalSpy switched(view.get(), &PlaylistView::sigSwitchPlaylist);
    // The same row number was refused above and is accepted here: being row 0 is not in itself
    // what protects a row.
    EXPECT_TRUE(view->deletePlaylistAt(view->model()->index(0, 0)));
    EXPECT_EQ(view->model()->rowCount(), 0);
    // With no row left there is nothing to switch to, so the view reports a reset in place of a
    // switch.
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(switched.count(), 0);
}

// The dialog, answered by action; its result.
int runDialog(CreatePlaylistDialog& dialog, std::function<void(CreatePlaylistDialog&)> action)
{
    // The default answer serves popups that come after the dialog; the dialog itself is the first
    // popup and gets the queued action.
    PopupAnswerer answerer(PopupAnswer::press(QStringLiteral("OK")));
    answerer.answerNext(PopupAnswer::run([&](QWidget*) { action(dialog); }));
    // Blocks until the dialog closes, with action running inside its event loop. The action
    // therefore has to set off something that closes the dialog, or this call does not return.
    return dialog.exec();
}

TEST_F(PlaylistTest, TheDialogCreatesAPlaylistUnderTheTrimmedNameWithTheSongs)
{
    QWidget window;
    CreatePlaylistDialog dialog(makeId({Device, Playlists}), &window);
    dialog.setSongs({makeId({Device, Songs, songs[3]}), makeId({Device, Songs, songs[1]})});
    const int result = runDialog(dialog, [](CreatePlaylistDialog& d) {
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("PopupWindowTitle"))->text(), QStringLiteral("Create Playlist"));
        EXPECT_FALSE(d.okButton()->isEnabled());
        QTest::keyClicks(d.nameEdit(), QStringLiteral("   "));
        EXPECT_FALSE(d.okButton()->isEnabled()) << "blanks only";
        // Typed behind the three blanks, so the field holds blanks on both sides of the name when
        // OK is pressed.
        QTest::keyClicks(d.nameEdit(), QStringLiteral("Night Drive  "));
        EXPECT_TRUE(d.okButton()->isEnabled());
        d.okButton()->click();
    });
    EXPECT_EQ(result, 1);
    // Both stay off after the save, so the same playlist cannot be sent a second time.
    EXPECT_FALSE(dialog.nameEdit()->isEnabled());
    EXPECT_FALSE(dialog.okButton()->isEnabled());

    const std::vector<PlaylistInfo> playlists = listPlaylists(makeId({Device, Playlists}));
    // The three of the fixture and the new one; the all-songs row is not a playlist and is not
    // listed.
    ASSERT_EQ(playlists.size(), 4u);
    EXPECT_EQ(playlists.back().name, L"Night Drive");
    EXPECT_EQ(makePlaylistInfo(playlists.back().id).songCount, 2);
    EXPECT_EQ(h.calls("DevBridge_CreateChild").front().thread, h.calls("DevBridge_AddToContainer").front().thread)
        << "both on the worker";
}

// A name a playlist of the device already has, as typed in any case and
// with blanks around it, is refused: nothing is created, the dialog stays
// open and says why, and OK stays off until the name changes; another name
// then creates the playlist.
TEST_F(PlaylistTest, TheDialogRefusesANameAPlaylistAlreadyHas)
{
    QWidget window;
    CreatePlaylistDialog dialog(makeId({Device, Playlists}), &window);
    dialog.setSongs({makeId({Device, Songs, songs[0]})});
    const int result = runDialog(dialog, [](CreatePlaylistDialog& d) {
        EXPECT_FALSE(d.messageLabel()->isVisible());
        for (const char* taken : {"Road Trip", "  gym ", "QUIET"}) {
            SCOPED_TRACE(taken);
            // A new text lifts the refusal of the round before, which is why OK is on again each
            // time.
            d.nameEdit()->setText(QString::fromLatin1(taken));
            EXPECT_TRUE(d.okButton()->isEnabled());
            // The refusal is complete when click() returns, so the checks below need no waiting.
            d.okButton()->click();
            EXPECT_TRUE(d.isVisible()) << "still open";
            EXPECT_TRUE(d.messageLabel()->isVisible());
            // The message quotes the name without its blanks but in the case it was typed: "gym"
            // for "  gym ".
            EXPECT_TRUE(
                d.messageLabel()->text().contains(QStringLiteral("\"%1\"").arg(QString::fromLatin1(taken).trimmed())))
                << d.messageLabel()->text().toStdString();
            EXPECT_FALSE(d.okButton()->isEnabled());
            EXPECT_TRUE(d.nameEdit()->isEnabled());
        }
        // Differs from the refused "QUIET" only in case and a blank, so it counts as unchanged: OK
        // stays off and the message stays up.
        d.nameEdit()->setText(QStringLiteral("quiet "));
        EXPECT_FALSE(d.okButton()->isEnabled()) << "the refused name again";
        EXPECT_TRUE(d.messageLabel()->isVisible());
        d.nameEdit()->setText(QStringLiteral("Gym 2"));
        EXPECT_FALSE(d.messageLabel()->isVisible());
        EXPECT_TRUE(d.okButton()->isEnabled());
        d.okButton()->click();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(h.calls("DevBridge_CreateChild").size(), 1u) << "only the new name was created";
    const std::vector<PlaylistInfo> playlists = listPlaylists(makeId({Device, Playlists}));
    ASSERT_EQ(playlists.size(), 4u);
    EXPECT_EQ(playlists.back().name, L"Gym 2");
    EXPECT_EQ(makePlaylistInfo(playlists.back().id).songCount, 1);
}

TEST_F(PlaylistTest, TheDialogClosesWithOneAlsoWhenTheDeviceRefusesButAddsNothingThen)
{
    struct Case
    {
        const char* what;
        bool refuse;
        std::list<CKvID> songs;
        size_t playlistsAfter;
        size_t additions;
    };
    // Both rounds work on the same phone, so their order matters: three playlists remain after the
    // refusal, and the second round makes the fourth.
    const Case cases[] = {
        {"refused: nothing is added to no playlist", true, {makeId({Device, Songs, 1})}, 3, 0},
        {"no songs: an empty playlist", false, {}, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lets each round count its own calls only.
        devbridgetest::clearCalls();
        if (c.refuse)
            devbridgetest::failCalls({.function = "DevBridge_CreateChild"}, makeStatus(30, 0x52));
        CreatePlaylistDialog dialog(makeId({Device, Playlists}), nullptr);
        dialog.setSongs(c.songs);
        // The result 1 says that the save has ended, not that it succeeded; callers cannot tell a
        // refusal from it.
        EXPECT_EQ(runDialog(dialog,
                            [](CreatePlaylistDialog& d) {
                                d.nameEdit()->setText(QStringLiteral("Later"));
                                d.okButton()->click();
                            }),
                  1);
        EXPECT_EQ(h.calls("DevBridge_CreateChild").size(), 1u);
        EXPECT_EQ(h.calls("DevBridge_AddToContainer").size(), c.additions);
        EXPECT_EQ(listPlaylists(makeId({Device, Playlists})).size(), c.playlistsAfter);
    }
}

TEST_F(PlaylistTest, TheDialogEndsWithZeroForGoodWhenItsDeviceLeavesDuringTheSave)
{
    armDisconnectNotice(Device);
    // Keeps the save waiting inside the create call, so that the phone is sure to leave in the
    // middle of it.
    devbridgetest::holdCalls({.function = "DevBridge_CreateChild"});
    QWidget window;
    CreatePlaylistDialog dialog(makeId({Device, Playlists}), &window);
    PopupAnswerer answerer(PopupAnswer::press(QStringLiteral("OK")));
    bool otherLeft = false;
    answerer.answerNext(PopupAnswer::run([&](QWidget*) {
        // Another device leaving changes nothing.
        h.inject(Tablet, DevOffLine);
        otherLeft = dialog.isVisible();
        dialog.nameEdit()->setText(QStringLiteral("Gone"));
        // Set up before OK is pressed: the phone is unplugged once the worker is seen waiting in
        // the held call, not after a guessed delay.
        testsupport::whenReady(
            &dialog, [] { return devbridgetest::heldCalls("DevBridge_CreateChild") == 1; },
            [&] {
                phone->setConnected(false);
                h.step();
            });
        dialog.okButton()->click();
    }));
    // 0 sets a lost device apart from a save that ended, which gives 1 even when refused.
    EXPECT_EQ(dialog.exec(), 0);
    EXPECT_TRUE(otherLeft) << "open after another device left";
    ASSERT_EQ(answerer.count(), 2) << "the dialog, then the disconnect notice";
    EXPECT_TRUE(answerer.seen()[1].text.contains(QStringLiteral("disconnected")))
        << answerer.seen()[1].text.toStdString();
    EXPECT_TRUE(h.calls("DevBridge_AddToContainer").empty());
}

} // namespace
