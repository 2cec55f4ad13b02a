// The thumbnail grid over a folder device: the date-group layout (placed
// by the grid itself, checked against Qt's own icon flow), the delayed
// single-click toggle against the double click, group check boxes, the
// keyboard, the album list and the album name editor.

#include "ContentFixtures.h"
#include "ControllerHarness.h"
#include "DevBridgeTestControl.h"
#include "content/models/ItemRoles.h"
#include "content/models/ListModels.h"
#include "content/views/IconView.h"
#include "core/text/DisplayText.h"
#include "support/PaintCount.h"
#include "support/PopupAnswerer.h"
#include "support/QtWait.h"
#include "support/TimeZone.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using contenttest::pngBytes;
using controllertest::makeId;

namespace {

constexpr int Device = 1;
constexpr int Albums = 11;
constexpr int Photos = 17;
// Noon (UTC) of 2020-01-01; the fixture runs in UTC.
constexpr qint64 Day1 = 1577880000;
constexpr qint64 DayLength = 86400;
constexpr int TileW = CIconViewDelegate::TileWidth;
constexpr int TileH = CIconViewDelegate::TileHeight;
constexpr int StartH = TileH + CIconViewDelegate::HeaderBand;

// A grid of photos taken on three days, newest first as a refresh lists
// them: three on the third day, two on the second (one a video), four on
// the first.
class IconViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::setTimeZone("UTC");
        testsupport::FixtureDevice& phone = h.addDevice(Device);
        const int perDay[] = {4, 2, 3};
        for (int day = 2; day >= 0; --day) {
            for (int i = 0; i < perDay[day]; ++i) {
                const bool video = day == 1 && i == 1;
                const std::string time = std::to_string(Day1 + day * DayLength + i * 60);
                const std::string name = "IMG_" + std::to_string(day) + std::to_string(i) + (video ? ".mp4" : ".png");
                photos.append(makeId({Device, Photos,
                                      phone.addMedia(Photos, name, video ? "video" : pngBytes({64, 48}, Qt::red),
                                                     {{"A_CTIME", "int64", time}})}));
                times.append(Day1 + day * DayLength + i * 60);
            }
        }
        trip = phone.addContainer(Albums, "Trip");
        home = phone.addContainer(Albums, "Home");
        h.start();
        h.step();
        // Once the device is known, with its clock's offset.
        for (qint64 time : times)
            days.append(dateKey(Device, time));
    }

    // A shown grid of root over items, laid out at width x height; listed:
    // the ids and days a listing read, given to the model first.
    std::unique_ptr<CIconView> gridOf(const CKvID& root, const QVector<CKvID>& items, int width = 600, int height = 900,
                                      const QPair<QVector<CKvID>, QVector<int>>& listed = {})
    {
        auto view = std::make_unique<CIconView>();
        view->setRootId(root);
        model = CViewObj::createModel(root);
        view->setModel(model);
        model->setListedDays(listed.first, listed.second);
        model->addItems(items, false);
        view->resize(width, height);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        const QModelIndex last = model->index(model->rowCount() - 1, 0);
        EXPECT_TRUE(testsupport::waitUntil([&] { return view->visualRect(last).isValid(); }));
        return view;
    }

    QModelIndex at(int row) const { return model->index(row, 0); }
    int checkOf(int row) const { return model->checkState(photos.at(row)); }

    // The creation times the device was asked for since the last clearCalls.
    int timeReads() const
    {
        int reads = 0;
        for (const devbridgetest::Call& call : h.calls("DevBridge_GetAttributes"))
            reads += call.arguments.find(L"A_CTIME") != std::wstring::npos;
        return reads;
    }

    controllertest::ControllerHarness h;
    QVector<CKvID> photos;
    QVector<qint64> times; // of photos
    QVector<int> days;
    int trip = 0, home = 0;
    CItemModel* model = nullptr;
};

// The days come from the device (one read per row, in one pass) or, as a
// refresh lists photos, with the listing (no read).
class IconViewLayout : public IconViewTest, public testing::WithParamInterface<bool>
{
};

TEST_P(IconViewLayout, EveryDateStartsARowUnderItsHeaderAndItsLastTileFillsTheRow)
{
    const bool listed = GetParam();
    devbridgetest::clearCalls();
    auto grid = listed ? gridOf(makeId({Device, Photos}), photos, 600, 900, {photos, days})
                       : gridOf(makeId({Device, Photos}), photos);
    EXPECT_EQ(timeReads(), listed ? 0 : photos.size());
    ASSERT_GE(grid->layoutWidth(), 3 * TileW + 1) << "three tiles fit in a row";
    ASSERT_LT(grid->layoutWidth(), 4 * TileW + 1);
    const int rowEnd = grid->layoutWidth() - 1;
    struct Tile
    {
        int row;
        QRect place;
        bool groupStart;
    };
    // Day 3: rows 0-2; day 2: rows 3-4; day 1: rows 5-8, wrapping after three.
    const Tile expected[] = {
        {0, {0, 0, TileW, StartH}, true},
        {1, {TileW, 0, TileW, TileH}, false},
        {2, {2 * TileW, 0, rowEnd - 2 * TileW, TileH}, false},
        {3, {0, StartH, TileW, StartH}, true},
        {4, {TileW, StartH, rowEnd - TileW, TileH}, false},
        {5, {0, 2 * StartH, TileW, StartH}, true},
        {6, {TileW, 2 * StartH, TileW, TileH}, false},
        {7, {2 * TileW, 2 * StartH, TileW, TileH}, false},
        // The last item of the list is never widened; its row has no header.
        {8, {0, 3 * StartH, TileW, TileH}, false},
    };
    CIconViewDelegate* tiles = grid->iconDelegate();
    for (const Tile& tile : expected) {
        SCOPED_TRACE(tile.row);
        EXPECT_EQ(grid->visualRect(at(tile.row)), tile.place);
        EXPECT_EQ(tiles->isGroupStart(at(tile.row)), tile.groupStart);
    }
    EXPECT_EQ(tiles->dateTextOf(at(0)), QStringLiteral("2020/01/03"));
    EXPECT_EQ(tiles->dateTextOf(at(4)), QStringLiteral("2020/01/02"));
    EXPECT_EQ(tiles->groupIds(at(6)), (QVector<CKvID>{photos[5], photos[6], photos[7], photos[8]}));
    EXPECT_EQ(tiles->groupSize(QStringLiteral("2020/01/01")), 4);
    // Tiles of a row that starts a date are drawn below its header band.
    EXPECT_EQ(tiles->thumbnailRect(at(1)).top(), CIconViewDelegate::HeaderBand + (TileH - 140) / 2);
    EXPECT_EQ(tiles->thumbnailRect(at(8)).top(), 3 * StartH + (TileH - 140) / 2);

    // A new width lays the grid out again: two tiles a row.
    grid->resize(2 * TileW + 60, 900);
    ASSERT_TRUE(testsupport::waitUntil([&] { return grid->visualRect(at(8)).isValid(); }));
    EXPECT_EQ(grid->visualRect(at(2)).topLeft(), QPoint(0, StartH));
    EXPECT_EQ(grid->visualRect(at(3)).topLeft(), QPoint(0, StartH + TileH));
    EXPECT_EQ(timeReads(), listed ? 0 : photos.size()) << "the days are read once";
}

INSTANTIATE_TEST_SUITE_P(DaysFrom, IconViewLayout, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "TheListing" : "TheDevice");
                         });

// A removed photo leaves the other days as the listing read them: the
// grid groups the rest again without asking the device.
TEST_F(IconViewTest, ARemovedPhotoLeavesTheListedDaysOfTheOthers)
{
    devbridgetest::clearCalls();
    auto grid = gridOf(makeId({Device, Photos}), photos, 600, 900, {photos, days});
    CIconViewDelegate* tiles = grid->iconDelegate();
    model->removeItem(at(3), photos[3]);
    ASSERT_TRUE(testsupport::waitUntil([&] { return grid->visualRect(at(7)).isValid(); }));
    EXPECT_EQ(tiles->groupIds(at(3)), QVector<CKvID>{photos[4]});
    EXPECT_TRUE(tiles->isGroupStart(at(4)));
    EXPECT_EQ(tiles->groupSize(QStringLiteral("2020/01/01")), 4);
    ASSERT_TRUE(testsupport::waitUntil([&] { return grid->visualRect(at(4)).topLeft() == QPoint(0, 2 * StartH); }));
    EXPECT_EQ(timeReads(), 0);
}

// The grid's groups follow the listed days (here all on one day); only an
// item the listing did not read is read from the device.
TEST_F(IconViewTest, AnItemTheListingLacksIsReadFromTheDevice)
{
    const QVector<int> oneDay(photos.size() - 1, days.last());
    devbridgetest::clearCalls();
    auto grid = gridOf(makeId({Device, Photos}), photos, 600, 900, {photos.mid(0, photos.size() - 1), oneDay});
    CIconViewDelegate* tiles = grid->iconDelegate();
    EXPECT_EQ(timeReads(), 1);
    EXPECT_EQ(tiles->groupIds(at(0)), photos) << "the last photo's own day is that day too";
    for (int row = 1; row < photos.size(); ++row)
        EXPECT_FALSE(tiles->isGroupStart(at(row))) << row;
    EXPECT_TRUE(testsupport::waitUntil([&] { return grid->visualRect(at(3)).topLeft() == QPoint(0, StartH); }));
}

TEST_F(IconViewTest, ASingleClickTogglesAfterTheIntervalADoubleClickOpensThePhotoInstead)
{
    auto grid = gridOf(makeId({Device, Photos}), photos);
    QSignalSpy checked(grid.get(), &CIconView::sigNodeChecked);
    EXPECT_EQ(grid->clickDelay(), 210);
    EXPECT_EQ(QApplication::doubleClickInterval(), 200);

    const QPoint thumbnail = grid->iconDelegate()->thumbnailRect(at(1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, thumbnail);
    EXPECT_EQ(checkOf(1), ItemUnchecked) << "not before the interval";
    ASSERT_TRUE(testsupport::waitUntil([&] { return checkOf(1) == ItemChecked; }));
    EXPECT_EQ(checked.count(), 1);
    // Outside the thumbnail nothing is toggled.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at(2)).topRight() + QPoint(-3, 3));
    QTest::qWait(300);
    EXPECT_EQ(checkOf(2), ItemUnchecked);

    testsupport::PopupAnswerer answerer;
    contenttest::doubleClick(grid->viewport(), grid->iconDelegate()->thumbnailRect(at(0)).center());
    ASSERT_TRUE(testsupport::waitUntil([&] { return answerer.count() >= 1; }));
    QTest::qWait(300); // past the toggle's interval
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_EQ(answerer.seen()[0].className, QStringLiteral("ImageViewer"));
    EXPECT_EQ(checkOf(0), ItemUnchecked) << "the double click drops the pending toggle";

    // A video opens nothing.
    contenttest::doubleClick(grid->viewport(), grid->iconDelegate()->thumbnailRect(at(4)).center());
    QTest::qWait(300);
    EXPECT_EQ(answerer.count(), 1);
    EXPECT_EQ(checkOf(4), ItemUnchecked);
}

TEST_F(IconViewTest, TheGroupCheckBoxShowsAndSetsTheWholeDate)
{
    auto grid = gridOf(makeId({Device, Photos}), photos);
    CIconViewDelegate* tiles = grid->iconDelegate();
    // Day 1 (rows 5-8): its state by how many of its photos are checked,
    // then what a click on its box makes of them.
    struct Case
    {
        QVector<int> checkedRows;
        int groupState;
        int afterClick;
    };
    const Case cases[] = {
        {{}, ItemUnchecked, ItemChecked},
        {{6}, ItemPartlyChecked, ItemChecked},
        {{5, 6, 7}, ItemPartlyChecked, ItemChecked},
        {{5, 6, 7, 8}, ItemChecked, ItemUnchecked},
    };
    const QPoint box = tiles->groupCheckRect(at(5)).topLeft() + QPoint(8, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checkedRows.size());
        grid->setAllChecked(false);
        for (int row : c.checkedRows)
            model->setCheckState(photos[row], ItemChecked, true);
        EXPECT_EQ(tiles->groupCheckStateOf(at(7)), c.groupState);
        EXPECT_TRUE(tiles->hitsGroupCheck(at(5), box));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, box);
        ASSERT_TRUE(testsupport::waitUntil([&] { return tiles->groupCheckStateOf(at(5)) == c.afterClick; }));
        for (int row = 5; row <= 8; ++row)
            EXPECT_EQ(checkOf(row), c.afterClick);
        for (int row = 0; row < 5; ++row)
            EXPECT_EQ(checkOf(row), ItemUnchecked) << "other dates stay";
    }
    // Counts reach the device controller.
    ASSERT_FALSE(h.delegate.refreshes().empty());
    EXPECT_EQ(h.delegate.refreshes().back(), (controllertest::CountRefresh{Device, Photos, 0, 9}));
    // Only the first tile of a date has a box.
    EXPECT_FALSE(tiles->hitsGroupCheck(at(6), tiles->thumbnailRect(at(6)).topLeft()));
}

TEST_F(IconViewTest, KeysMoveOverEveryRowToggleAndCheckAll)
{
    // The last two rows are excluded items: they can be reached, not checked.
    auto grid = gridOf(makeId({Device, Photos}), photos.mid(0, 7));
    model->addItems(photos.mid(7), true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return grid->visualRect(at(8)).isValid(); }));
    QSignalSpy checked(grid.get(), &CIconView::sigNodeChecked);

    struct Step
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        int currentRow; // after the key
    };
    const Step steps[] = {
        {Qt::Key_Right, {}, 0}, // no current row yet: the first
        {Qt::Key_Left, {}, 0}, // stays at the first
        {Qt::Key_Right, {}, 1}, {Qt::Key_Up, {}, 1}, // dropped
        {Qt::Key_Down, {}, 1},  {Qt::Key_Return, {}, 1},
    };
    for (const Step& step : steps) {
        QTest::keyClick(grid.get(), static_cast<Qt::Key>(step.key), step.modifiers);
        EXPECT_EQ(grid->currentIndex().row(), step.currentRow) << step.key;
    }
    EXPECT_EQ(model->checkedCount(), 0);
    EXPECT_EQ(checked.count(), 0);
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(grid.get(), Qt::Key_Right);
    EXPECT_EQ(grid->currentIndex().row(), 8) << "excluded rows are reached too";

    QTest::keyClick(grid.get(), Qt::Key_Left);
    QTest::keyClick(grid.get(), Qt::Key_Left);
    QTest::keyClick(grid.get(), Qt::Key_Space);
    EXPECT_EQ(checkOf(6), ItemChecked);
    QTest::keyClick(grid.get(), Qt::Key_Space);
    EXPECT_EQ(checkOf(6), ItemUnchecked);

    // Ctrl+A: with any item unchecked it checks all, with all checked none.
    model->setCheckState(photos[2], ItemChecked, true);
    QTest::keyClick(grid.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(model->checkedCount(), 7);
    QTest::keyClick(grid.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(model->checkedCount(), 0);
    QTest::keyClick(grid.get(), Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(model->checkedCount(), 0) << "only Ctrl+A itself";
    EXPECT_EQ(checked.count(), 4);
}

TEST_F(IconViewTest, TheAlbumListOpensAnAlbumAndIsNotGroupedByDate)
{
    const QVector<CKvID> albums{makeId({Device, Albums, trip}), makeId({Device, Albums, home})};
    auto grid = gridOf(makeId({Device, Albums}), albums);
    QSignalSpy opened(grid.get(), &CIconView::sigViewAlubms);
    EXPECT_EQ(grid->visualRect(at(1)), QRect(TileW, 0, TileW, TileH));
    EXPECT_FALSE(CIconViewDelegate::isDateGrouped(albums[0]));
    EXPECT_TRUE(CIconViewDelegate::isDateGrouped(makeId({Device, Albums, trip, 5})));

    contenttest::doubleClick(grid->viewport(), grid->iconDelegate()->thumbnailRect(at(1)).center());
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened[0][0].value<CKvID>(), albums[1]);
    QTest::qWait(300);
    EXPECT_EQ(model->checkState(albums[1]), ItemUnchecked);
}

TEST_F(IconViewTest, TheNewAlbumEditorSubmitsANameAndRevertsAnEmptyOne)
{
    const CKvID placeholder = makeId({Device, Albums, AlbumNewPlaceholder});
    auto grid = gridOf(makeId({Device, Albums}), {makeId({Device, Albums, trip}), placeholder});
    grid->setFocusPolicy(Qt::NoFocus);
    CIconViewDelegate* tiles = grid->iconDelegate();
    std::vector<QAbstractItemDelegate::EndEditHint> closed;
    QObject::connect(tiles, &QAbstractItemDelegate::closeEditor,
                     [&](QWidget*, QAbstractItemDelegate::EndEditHint hint) { closed.push_back(hint); });

    for (const QString& typed : {QStringLiteral("Summer"), QString()}) {
        grid->edit(at(1));
        auto* editor = qobject_cast<QLineEdit*>(tiles->currentEditor());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), QObject::tr("New Album"));
        EXPECT_EQ(editor->size(), QSize(140, 20));
        EXPECT_EQ(editor->pos(), grid->visualRect(at(1)).topLeft() + QPoint(17, 32));
        editor->setText(typed);
        EXPECT_EQ(tiles->currentEditorText(), typed);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_EQ(closed.size(), 1u);
        EXPECT_EQ(closed.back(),
                  typed.isEmpty() ? QAbstractItemDelegate::RevertModelCache : QAbstractItemDelegate::SubmitModelCache);
        closed.clear();
        ASSERT_TRUE(testsupport::waitUntil([&] { return !tiles->currentEditor(); }));
    }
}

TEST_F(IconViewTest, OnlyTilesOfTheLastPaintedAreaCountAsVisible)
{
    auto grid = gridOf(makeId({Device, Photos}), photos, 600, 300);
    grid->viewport()->repaint();
    EXPECT_TRUE(grid->isIndexVisible(at(0)));
    EXPECT_FALSE(grid->isIndexVisible(at(8)));
    grid->scrollToBottom();
    grid->viewport()->repaint();
    EXPECT_FALSE(grid->isIndexVisible(at(0)));
    EXPECT_TRUE(grid->isIndexVisible(at(8)));
}

// Qt's icon flow over the sizes the grid's tiles had when Qt placed them:
// the first tile of a run of one day is HeaderBand taller, the last one
// (but the list's last) reaches the row's end so that the next day starts
// a row. The grid must place, hit and scroll its tiles as this view does.
class QtFlowOfRuns : public QListView
{
public:
    // rowWidth: the width the rows wrap at.
    QtFlowOfRuns(const QVector<int>& days, int rowWidth, int width, int height) : m_sizes(rowWidth - 1, days)
    {
        setViewMode(QListView::IconMode);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        setItemDelegate(&m_sizes);
        m_rows.setStringList(QVector<QString>(days.size(), QStringLiteral("tile")).toList());
        setModel(&m_rows);
        resize(width, height);
    }

private:
    class Sizes : public QStyledItemDelegate
    {
    public:
        Sizes(int right, const QVector<int>& days) : m_right(right), m_days(days) { }
        QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
        {
            // Qt asks row by row from the first; x follows its flow.
            int x = 0;
            QSize size;
            for (int row = 0; row <= index.row(); ++row) {
                const bool runStart = row == 0 || m_days[row] != m_days[row - 1];
                const bool runEnd = row + 1 < m_days.size() && m_days[row] != m_days[row + 1];
                if (x > 0 && x + TileW > m_right)
                    x = 0;
                size = QSize(runEnd ? std::max(TileW, m_right - x) : TileW, runStart ? StartH : TileH);
                x += size.width();
            }
            return size;
        }

    private:
        int m_right;
        QVector<int> m_days;
    };
    Sizes m_sizes;
    QStringListModel m_rows;
};

// Runs of days (a day may come back after another) at widths of one to
// five tiles a row: every tile's place, what lies under each point of the
// grid, the scroll range and step, scrolling to a tile and a click's
// selection are those of Qt's flow.
TEST_F(IconViewTest, TilesArePlacedHitAndScrolledAsQtsIconFlowPlacesThem)
{
    const QVector<QVector<int>> dayRuns = {
        {1, 2, 3, 4, 5, 6, 7, 8, 9}, {3, 3, 3, 2, 2, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1},
        {1, 1, 2, 2, 2, 2, 2, 1, 1}, {5, 4, 4, 4, 4, 4, 4, 3, 2},
    };
    const int widths[] = {TileW + 30, 2 * TileW + 40, 3 * TileW + 30, 5 * TileW + 20};
    for (const QVector<int>& runDays : dayRuns) {
        for (int width : widths) {
            SCOPED_TRACE(testing::Message()
                         << "width " << width << " days " << runDays[0] << runDays[1] << runDays[2] << runDays[3]
                         << runDays[4] << runDays[5] << runDays[6] << runDays[7] << runDays[8]);
            QVector<int> keys;
            for (int day : runDays)
                keys.append(20200100 + day);
            auto grid = gridOf(makeId({Device, Photos}), photos, width, 500, {photos, keys});
            ASSERT_TRUE(grid->placesByDate());
            QtFlowOfRuns qt(keys, grid->layoutWidth(), width, 500);
            qt.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&qt));
            ASSERT_EQ(qt.viewport()->size(), grid->viewport()->size());

            for (int row = 0; row < photos.size(); ++row)
                ASSERT_EQ(grid->visualRect(at(row)), qt.visualRect(qt.model()->index(row, 0))) << row;
            EXPECT_EQ(grid->verticalScrollBar()->maximum(), qt.verticalScrollBar()->maximum());
            EXPECT_EQ(grid->verticalScrollBar()->singleStep(), qt.verticalScrollBar()->singleStep());
            EXPECT_EQ(grid->verticalScrollBar()->pageStep(), qt.verticalScrollBar()->pageStep());
            for (int y = 0; y < 500; y += 7) {
                for (int x = 0; x < width; x += 11)
                    ASSERT_EQ(grid->indexAt({x, y}).row(), qt.indexAt({x, y}).row()) << x << "," << y;
            }
            // Scrolled to the last tile, then back to one in the middle.
            for (int row : {8, 4}) {
                grid->scrollTo(at(row));
                qt.scrollTo(qt.model()->index(row, 0));
                EXPECT_EQ(grid->verticalScrollBar()->value(), qt.verticalScrollBar()->value()) << row;
                EXPECT_EQ(grid->visualRect(at(row)), qt.visualRect(qt.model()->index(row, 0))) << row;
                const QPoint inside = grid->visualRect(at(row)).center();
                ASSERT_EQ(grid->indexAt(inside), at(row));
            }
            // A press selects the tile under it, and the tile is repainted.
            const QPoint inside = grid->visualRect(at(4)).center();
            QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, inside);
            QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, inside);
            EXPECT_EQ(grid->selectionModel()->selectedIndexes(), QModelIndexList{at(4)});
            EXPECT_EQ(grid->currentIndex(), at(4));
        }
    }
}

// A camera roll of many screens, 96 photos a day a quarter of an hour
// apart, newest first, listed without their days (as an album lists its
// photos): the grid reads the days of its first screen at once and the
// others on a worker, while the first screen is already shown.
class LargeGroupedGrid : public testing::Test
{
protected:
    static constexpr int Count = 20000;
    static constexpr qint64 Step = 900;

    void SetUp() override
    {
        testsupport::setTimeZone("UTC");
        testsupport::FixtureDevice& phone = h.addDevice(Device);
        // The newest photo is the last of its day (23:45).
        const qint64 newest = Day1 + 12 * 3600 - Step;
        std::string table = "KEY\tPARENT\tKIND\tFILE\tREF\tCONTAINER\tA_NAME:text\tA_CTIME:int64\n";
        for (int key = 1; key <= Count; ++key) {
            const qint64 time = newest - (key - 1) * Step;
            table += std::to_string(key) + "\t\t\t\t\t\tIMG_" + std::to_string(key) + ".JPG\t" + std::to_string(time)
                     + "\n";
            photos.append(makeId({Device, Photos, key}));
            times.append(time);
        }
        phone.writeRawTable(Photos, table);
        h.start();
        h.step();
        for (qint64 time : times)
            days.append(dateKey(Device, time));
    }

    void TearDown() override { devbridgetest::releaseCalls(); }

    // A grid of the photos at 600 x 900; listed: with the days a listing read.
    std::unique_ptr<CIconView> gridOf(bool listed)
    {
        auto grid = std::make_unique<CIconView>();
        grid->setRootId(makeId({Device, Photos}));
        CItemModel* items = CViewObj::createModel(makeId({Device, Photos}));
        grid->setModel(items);
        if (listed)
            items->setListedDays(photos, days);
        items->addItems(photos, false);
        grid->resize(600, 900);
        return grid;
    }

    // The days asked of the device since the last clearCalls: one by one,
    // and in batches ("<parent> <n> ids {A_CTIME}").
    int daysAskedOneByOne() const
    {
        int reads = 0;
        for (const devbridgetest::Call& call : h.calls("DevBridge_GetAttributes"))
            reads += call.arguments.find(L"A_CTIME") != std::wstring::npos;
        return reads;
    }
    int daysAskedInBatches() const
    {
        int reads = 0;
        for (const devbridgetest::Call& call : h.calls("DevBridge_GetAttributesOfMany")) {
            if (call.arguments.find(L"A_CTIME") != std::wstring::npos)
                reads += std::stoi(call.arguments.substr(call.arguments.find(L' ') + 1));
        }
        return reads;
    }

    controllertest::ControllerHarness h;
    QVector<CKvID> photos;
    QVector<qint64> times;
    QVector<int> days;
};

TEST_F(LargeGroupedGrid, TheFirstScreenIsShownBeforeEveryDayIsReadAndTheGroupsEndAsIfReadAtOnce)
{
    // The worker's batches wait until the first screen is shown.
    devbridgetest::holdCalls({"DevBridge_GetAttributesOfMany", L"A_CTIME"});
    devbridgetest::clearCalls();
    auto grid = gridOf(false);
    testsupport::PaintCount painted;
    grid->viewport()->installEventFilter(&painted);
    grid->show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return painted.paints > 0; }));
    CIconViewDelegate* tiles = grid->iconDelegate();
    // Shown: the days of the rows in view and a read-ahead were read; the
    // others wait in the worker's call.
    const int shownReads = daysAskedOneByOne();
    EXPECT_GT(shownReads, 0);
    EXPECT_LE(shownReads, 512) << "the rows in view and a read-ahead, not all " << Count;
    EXPECT_TRUE(tiles->readsDays());
    // The worker may reach its first batch only after the paint.
    EXPECT_TRUE(testsupport::waitUntil([] { return devbridgetest::heldCalls("DevBridge_GetAttributesOfMany") == 1; }));

    // The first screen (three tiles a row) is grouped as it will stay.
    auto* items = grid->model();
    const auto [first, last] = tiles->rowsBetween(0, grid->viewport()->height() - 1);
    ASSERT_EQ(first, 0);
    ASSERT_GT(last, 6);
    for (int row = 0; row <= last; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(tiles->dateTextOf(items->index(row, 0)), dateKeyText(days.at(row)));
        EXPECT_EQ(tiles->isGroupStart(items->index(row, 0)), row == 0 || days.at(row) != days.at(row - 1));
    }
    EXPECT_EQ(daysAskedOneByOne(), shownReads) << "the rows shown were read already";

    devbridgetest::releaseCalls();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !tiles->readsDays(); }));
    EXPECT_EQ(daysAskedOneByOne() + daysAskedInBatches(), Count) << "every day read once";
    auto eager = gridOf(true);
    eager->show();
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return eager->visualRect(eager->model()->index(Count - 1, 0)).isValid(); }));
    EXPECT_EQ(grid->verticalScrollBar()->maximum(), eager->verticalScrollBar()->maximum());
    int differences = 0;
    for (int row = 0; row < Count; ++row) {
        const QModelIndex index = items->index(row, 0);
        differences += grid->visualRect(index) != eager->visualRect(eager->model()->index(row, 0));
        differences += tiles->isGroupStart(index) != (row == 0 || days.at(row) != days.at(row - 1));
        if (tiles->isGroupStart(index))
            differences += tiles->groupSize(tiles->dateTextOf(index))
                           != int(std::count(days.begin(), days.end(), days.at(row)));
    }
    EXPECT_EQ(differences, 0);
}

// Whole-group answers (its items, its check box) do not wait for the worker:
// they read what is missing at once.
TEST_F(LargeGroupedGrid, AGroupAnswersForAllItsPhotosWhileDaysAreRead)
{
    devbridgetest::holdCalls({"DevBridge_GetAttributesOfMany", L"A_CTIME"});
    auto grid = gridOf(false);
    grid->show();
    CIconViewDelegate* tiles = grid->iconDelegate();
    ASSERT_TRUE(testsupport::waitUntil([&] { return tiles->readsDays(); }));
    // The last group begun among the days read so far, and the last group of all.
    for (const int row : {255, Count - 1}) {
        SCOPED_TRACE(row);
        QVector<CKvID> sameDay;
        for (int other = 0; other < Count; ++other) {
            if (days.at(other) == days.at(row))
                sameDay.append(photos.at(other));
        }
        EXPECT_EQ(tiles->groupIds(grid->model()->index(row, 0)), sameDay);
    }
    EXPECT_FALSE(tiles->readsDays());
}

// The album list is laid out by Qt, an album's photos by the grid; the
// same view goes from one to the other and back with the wheel's step of each.
TEST_F(IconViewTest, TheSameGridGoesBetweenQtsLayoutAndItsOwn)
{
    const QVector<CKvID> albums{makeId({Device, Albums, trip}), makeId({Device, Albums, home})};
    auto grid = gridOf(makeId({Device, Albums}), albums, 600, 300);
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(grid->placesByDate());
        EXPECT_EQ(grid->visualRect(at(1)), QRect(TileW, 0, TileW, TileH));
        EXPECT_EQ(grid->verticalScrollBar()->singleStep(), TileH);

        grid->clearView();
        model->setListedDays(photos, days);
        model->addItems(photos, false);
        ASSERT_TRUE(testsupport::waitUntil([&] { return grid->visualRect(at(8)).isValid(); }));
        EXPECT_TRUE(grid->placesByDate());
        EXPECT_EQ(grid->visualRect(at(3)), QRect(0, StartH, TileW, StartH));
        EXPECT_EQ(grid->verticalScrollBar()->singleStep(), StartH);
        EXPECT_EQ(grid->verticalScrollBar()->maximum(), 3 * StartH + TileH - grid->viewport()->height());

        grid->clearView();
        model->addItems(albums, false);
        ASSERT_TRUE(testsupport::waitUntil([&] { return grid->visualRect(at(1)).isValid(); }));
    }
}

} // namespace
