// The item tables over a folder device: check-box presses and the view
// request after its delay, the keyboard, the header's check-all box and
// sort arrows, contact letter rows, podcast rows and the row delete.

#include "ContentFixtures.h"
#include "ControllerHarness.h"
#include "content/models/ItemRoles.h"
#include "content/models/ListModels.h"
#include "content/views/ContactItemListView.h"
#include "content/views/ItemListHeaderView.h"
#include "content/views/PodCastItemListView.h"
#include "content/views/ToolBarOp.h"
#include "core/controller/ContactGroups.h"
#include "core/controller/DataCategory.h"
#include "support/PopupAnswerer.h"
#include "support/QtWait.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using controllertest::makeId;

namespace {

// The first two segments of the ids used below. makeId({Device, Songs}) is the root of the song
// list, and a third segment names one item in it.
constexpr int Device = 1;
constexpr int Songs = 0;
constexpr int Podcasts = 24;
constexpr int Contacts = 29;

// Every test starts from the same filled device and builds its table with tableOf, which also sets
// the shared model pointer. at, checkBoxOf and deleteButtonOf read through that pointer, so they
// need a tableOf call first. A second tableOf redirects them to the newer table.
class ItemListViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::FixtureDevice& phone = h.addDevice(Device);
        // The singers are deliberately out of alphabetical order. Rows 0, 1 and 2 are Carla, Anna
        // and Bert, so an ascending sort has to bring another row to the top. The ids go into
        // songs in that same order, which lets songs[n] stand for row n until a test sorts or
        // removes rows.
        for (const char* singer : {"Carla", "Anna", "Bert"})
            songs.append(makeId({Device, Songs,
                                 phone.addMedia(Songs, std::string(singer) + ".mp3", std::string(1000, 'x'),
                                                {{"ATT_SINGER", "text", singer}})}));
        // By first name these give two contacts under A, one under B and two under C. The key
        // tests thus cross a letter row from a group of two into a group of one and back.
        for (const auto& [first, last] :
             {std::pair{"Anna", "Berg"}, {"Alex", "Stone"}, {"Ben", "Hill"}, {"Carl", "Moor"}, {"Cleo", "Park"}})
            phone.addContact(first, last, {"555"});
        for (const char* file : {"talk.mp3", "show.mp4"})
            episodes.append(makeId({Device, Podcasts, phone.addMedia(Podcasts, file, "x")}));
        h.start();
        h.step();
    }

    // A shown table of root over items.
    template <typename View = CItemListView>
    std::unique_ptr<View> tableOf(const CKvID& root, const QVector<CKvID>& items)
    {
        auto view = std::make_unique<View>();
        view->setRootId(root);
        model = CViewObj::createModel(root);
        view->setModel(model);
        // The rows are added once the model is attached, so they reach the view as insertions into
        // a model it already shows.
        addRows(items);
        view->resize(700, 500);
        view->show();
        // EXPECT and not ASSERT, because the fatal googletest macros return without a value and so
        // do not compile in a function that returns one.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // Painted: the first item (after a letter row) has its check box.
        const int firstItem = typeOfId(items.value(0)) == ContactGroupType ? 1 : 0;
        // The check box place is stored by the paint, and a click aimed at it earlier would have
        // no target. A letter row never gets one, so the wait looks at row 1 when the list starts
        // with a letter. An empty list fails here.
        EXPECT_TRUE(testsupport::waitUntil([&] { return at(firstItem).data(CheckRectRole).isValid(); }));
        return view;
    }

    // The place of a row's delete button. The row buttons are drawn by
    // their painter, which stores their places; textLeft receives where the
    // cell's text starts.
    QRect deleteButtonOf(CItemListView& table, int row, int* textLeft = nullptr)
    {
        // The picture is thrown away; the paint is run for its side effects. The cell comes from
        // visualRect, so the stored places are in viewport coordinates and can be clicked as they
        // are.
        QPixmap canvas(table.viewport()->size());
        QPainter painter(&canvas);
        QRect cell = table.visualRect(at(row, 1));
        // The cell is passed by pointer and its left edge is moved past the buttons, so textLeft
        // must be read after this call. The buttons are drawn in column 1, but their place is
        // stored on the row's column 0.
        static_cast<CItemViewDelegate*>(table.itemDelegate())->paintRowButtons(&painter, &cell, at(row, 1));
        if (textLeft)
            *textLeft = cell.left();
        return at(row).data(DeleteRectRole).toRect();
    }

    // Letter rows join as excluded rows, as the contacts page adds them.
    void addRows(const QVector<CKvID>& items)
    {
        // The excluded flag holds for a whole addItems call, so the ids go in one by one. For A,
        // Alex, Anna the flag is true, false, false.
        for (const CKvID& id : items)
            model->addItems({id}, typeOfId(id) == ContactGroupType);
    }

    QVector<CKvID> groupedContacts()
    {
        QVector<CKvID> ids;
        // The list comes back in display order with each letter row ahead of its contacts: five
        // contacts and three letters make eight ids.
        h.controller().getChildren(makeId({Device, Contacts}), &ids, false, false);
        return ids;
    }

    // Fetch a fresh index after rows were sorted or removed, since a plain QModelIndex does not
    // follow its item.
    QModelIndex at(int row, int column = 0) const { return model->index(row, column); }
    // Works only for a painted row with a check box; otherwise the rectangle is empty and its
    // centre is no place to click.
    static QPoint checkBoxOf(const QModelIndex& index) { return index.data(CheckRectRole).toRect().center(); }

    controllertest::ControllerHarness h;
    QVector<CKvID> songs, episodes;
    // Belongs to the latest tableOf call, and is null before the first.
    CItemModel* model = nullptr;
};

// The two kinds of press take different paths. One on the box changes the check at once and asks
// for nothing; one elsewhere on the row selects and announces at once, and the view request
// follows later.
TEST_F(ItemListViewTest, ACheckBoxPressTogglesARowPressAsksToViewTheItemAfterItsDelay)
{
    auto table = tableOf(makeId({Device, Songs}), songs);
    QSignalSpy about(table.get(), &CItemListView::sigAboutToViewItem);
    QList<int> viewed;
    QElapsedTimer clock;
    qint64 viewedAfter = -1;
    QObject::connect(table.get(), &CItemListView::sigViewItem, [&](const QModelIndex& index, bool, bool&) {
        viewed << index.row();
        // Timed on arrival, because waitUntil may notice the request only some time after it came.
        viewedAfter = clock.elapsed();
    });

    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, checkBoxOf(at(1)));
    EXPECT_EQ(model->checkState(songs[1]), ItemChecked);
    EXPECT_EQ(table->listHeader()->checkState(), ItemPartlyChecked);
    // One of three songs is checked now, and the delegate is told both numbers.
    EXPECT_EQ(h.delegate.refreshes().back(), (controllertest::CountRefresh{Device, Songs, 1, 3}));
    // This wait has to outlast ViewDelayMs, or a request wrongly started by the check box would go
    // unseen.
    QTest::qWait(150);
    EXPECT_TRUE(viewed.isEmpty());
    EXPECT_EQ(about.count(), 0);

    // Started before the click, so the measured time includes the handling of the press and can
    // only be longer than the delay itself.
    clock.start();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(at(2, 1)).center());
    EXPECT_EQ(table->selectionModel()->selectedRows(), QModelIndexList{at(2)});
    EXPECT_EQ(about.count(), 1);
    EXPECT_TRUE(viewed.isEmpty()) << "not before the delay";
    ASSERT_TRUE(testsupport::waitUntil([&] { return !viewed.isEmpty(); }));
    EXPECT_EQ(viewed, QList<int>{2});
    // The five milliseconds allow for a timer that fires slightly early.
    EXPECT_GE(viewedAfter, CItemListView::ViewDelayMs - 5);
    EXPECT_EQ(model->checkState(songs[2]), ItemUnchecked);

    // A double click is only its two presses.
    viewed.clear();
    contenttest::doubleClick(table->viewport(), table->visualRect(at(0, 1)).center());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !viewed.isEmpty(); }));
    QTest::qWait(150);
    // One request or two are both accepted. The wait before this gives a surplus one time to
    // arrive.
    EXPECT_LE(viewed.size(), 2);
    // Still the single check from the first click: neither press of the double click touched a
    // box.
    EXPECT_EQ(model->checkedCount(), 1);

    // A press on empty space only clears the selection.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(300, 400));
    EXPECT_TRUE(table->selectionModel()->selectedRows().isEmpty());
}

// Rows that come into view are read before they are painted, in one
// library call each; their paint reads nothing.
TEST_F(ItemListViewTest, RowsComingIntoViewAreReadBeforeThePaint)
{
    auto table = tableOf(makeId({Device, Songs}), songs);
    // One row and a part of the next in view.
    table->resize(700, table->header()->height() + CItemViewDelegate::RowHeight + 10);
    // The smaller size must have reached the viewport before the scroll, or more rows would be in
    // view than the two counted below.
    ASSERT_TRUE(testsupport::waitUntil([&] { return table->viewport()->height() < 2 * CItemViewDelegate::RowHeight; }));
    // The order matters. This paint uses up what the resize left pending, then the caches are
    // emptied so that the rows must be read again, and last the call record is cleared so that it
    // holds only the reads of the scroll.
    table->viewport()->repaint();
    table->clearCaches();
    devbridgetest::clearCalls();

    // Row 1 goes to the top and fills the view except for a strip of row 2. A row that shows only
    // in part counts as in view and has to be read too.
    table->scrollTo(at(1), QAbstractItemView::PositionAtTop);
    const int first = table->indexAt(QPoint(0, 0)).row();
    const int last = table->indexAt(QPoint(0, table->viewport()->height() - 1)).row();
    ASSERT_EQ(first, 1);
    ASSERT_EQ(last, 2);
    // Taken before the test repaints or runs events, so these reads belong to the scroll.
    const auto reads = h.calls("DevBridge_GetAttributes");
    ASSERT_EQ(reads.size(), 2u) << "one read per row in view";
    for (int row = first; row <= last; ++row) {
        // An item is recognised by its id as written in the call's arguments: a song whose last
        // segment is 5 is looked for as [1][0][5] and a space.
        const std::wstring item = L"[" + std::to_wstring(Device) + L"][" + std::to_wstring(Songs) + L"]["
                                  + std::to_wstring(lastSegment(songs[row])) + L"] ";
        EXPECT_TRUE(std::any_of(reads.begin(), reads.end(), [&](const auto& read) {
            return read.arguments.find(item) != std::wstring::npos;
        })) << row;
    }
    devbridgetest::clearCalls();
    // repaint paints before it returns, so any read it caused would already be in the record.
    table->viewport()->repaint();
    EXPECT_TRUE(h.calls("DevBridge_GetAttributes").empty()) << "the paint finds the rows read";
    EXPECT_EQ(table->displayText(songs[2], at(2, 1)), QStringLiteral("Bert"));
}

// Counts the paints a widget receives.
class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The comparison adds 1 for a paint event and 0 for any other.
        paints += event->type() == QEvent::Paint;
        // False passes the event on, so the widget still paints as usual.
        return false;
    }
};

// A paint of the rows fills their background once, itself: the view under
// them is not painted first (under the style sheets, it would fill it too).
TEST_F(ItemListViewTest, ThePaintOfTheRowsPaintsNothingUnderThem)
{
    auto table = tableOf(makeId({Device, Songs}), songs);
    // Appended to the sheet the table already has, so that its own rules stay in force. The added
    // background is what would give the view under the rows something to paint.
    table->setStyleSheet(table->styleSheet() + QStringLiteral("QTreeView{background:#ffffff}"));
    // One counter sits on the view and one on its viewport, where the rows are drawn. Only the
    // second may see a paint.
    const PaintCount underneath(table.get());
    const PaintCount rows(table->viewport());
    // Unlike update, repaint is neither postponed nor merged with other requests, which makes an
    // exact count of one possible.
    table->viewport()->repaint();
    EXPECT_EQ(rows.paints, 1);
    EXPECT_EQ(underneath.paints, 0);

    // Below the last row, the background is the list's white.
    const QImage picture = table->viewport()->grab().toImage();
    const int below = table->visualRect(at(songs.size() - 1)).bottom() + 5;
    // A point outside the picture has no colour to compare, so the check stops here if the rows
    // fill the whole height.
    ASSERT_LT(below, picture.height());
    // Both edges and the middle, so that a strip left unfilled at either side is noticed.
    for (int x : {0, picture.width() / 2, picture.width() - 1})
        EXPECT_EQ(picture.pixelColor(x, below), QColor(Qt::white)) << x;
}

TEST_F(ItemListViewTest, CtrlAAndTheHeaderBoxCheckAllOrNoneAndKeepAStatePerCategory)
{
    auto table = tableOf(makeId({Device, Songs}), songs);
    CItemListHeaderView* header = table->listHeader();
    // The same key works both ways: with nothing checked it checks all three songs, and with all
    // checked it clears them.
    QTest::keyClick(table.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(model->checkedCount(), 3);
    EXPECT_EQ(header->checkState(), ItemChecked);
    QTest::keyClick(table.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(model->checkedCount(), 0);
    EXPECT_EQ(header->checkState(), ItemUnchecked);

    // The header's box: some or none checked -> all; all -> none.
    model->setCheckState(songs[0], ItemChecked, true);
    // The check was set on the model directly, so the test asks the header to work out its state
    // again: one of three is partly checked.
    table->updateHeaderCheck();
    EXPECT_EQ(header->checkState(), ItemPartlyChecked);
    const QPoint box = header->checkBoxRect().center();
    ASSERT_FALSE(header->checkBoxRect().isEmpty());
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(model->checkedCount(), 3);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(model->checkedCount(), 0);
    // A click on the box must end there. If it also counted as a click on the first title,
    // checking all would reorder the list.
    EXPECT_EQ(header->sortState(0), CItemListHeaderView::NotSorted) << "the box does not sort";

    // Each category keeps its own state until the view is cleared.
    header->setCheckState(ItemChecked);
    // The states set here belong to the header and are not counted from the rows: songs shows
    // checked although no row is. Podcasts starts unchecked and is set to partly checked, and
    // going back to songs still finds checked.
    table->setRootId(makeId({Device, Podcasts}));
    EXPECT_EQ(header->checkState(), ItemUnchecked);
    header->setCheckState(ItemPartlyChecked);
    table->setRootId(makeId({Device, Songs}));
    EXPECT_EQ(header->checkState(), ItemChecked);
    header->setCheckState(7);
    EXPECT_EQ(header->checkState(), ItemChecked) << "values outside 0-2 are ignored";
    table->clearView();
    EXPECT_EQ(header->checkState(), ItemUnchecked);
    EXPECT_EQ(model->rowCount(), 0);
}

TEST_F(ItemListViewTest, ClickingATitleSortsAndTurnsItsArrowUpDownUp)
{
    auto table = tableOf(makeId({Device, Songs}), songs);
    CItemListHeaderView* header = table->listHeader();
    const int name = 0;
    const int artist = 1;
    const auto titleOf = [&](int section) {
        // Thirty pixels in from the section's left edge keeps the press off the border, where a
        // header would start a resize.
        return QPoint(header->sectionViewportPosition(section) + 30, header->height() / 2);
    };
    // Asks row 0 for its id each time, since a sort puts another item there.
    auto firstArtist = [&] { return table->displayText(at(0).data(ItemIdRole).value<CKvID>(), at(0, artist)); };
    // The first click sorts ascending, each further click on the same title flips.
    const QString expected[] = {QStringLiteral("Anna"), QStringLiteral("Carla"), QStringLiteral("Anna"),
                                QStringLiteral("Carla")};
    const int states[] = {CItemListHeaderView::SortedUp, CItemListHeaderView::SortedDown, CItemListHeaderView::SortedUp,
                          CItemListHeaderView::SortedDown};
    // Carla is on top both unsorted and in descending order, so it is Anna after the first click
    // that proves a sort took place. The arrow, the model's sort column and the rows are compared
    // after each click, as they could drift apart.
    for (int click = 0; click < 4; ++click) {
        SCOPED_TRACE(click);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, titleOf(artist));
        EXPECT_EQ(header->pressedSection(), artist);
        EXPECT_EQ(header->sortState(artist), states[click]);
        EXPECT_EQ(model->currentSortColumn(), artist);
        EXPECT_EQ(firstArtist(), expected[click]);
        // A table left disabled would also ignore the user's next press.
        EXPECT_TRUE(table->isEnabled()) << "enabled again after the sort";
    }
    // Another title, then this one again: ascending once more, arrow and order alike.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, titleOf(name));
    EXPECT_EQ(header->sortState(name), CItemListHeaderView::SortedUp);
    // The artist title was last sorted down. Had its old direction been kept, this click would
    // show Carla first; a change of title starts again from ascending.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, titleOf(artist));
    EXPECT_EQ(header->sortState(artist), CItemListHeaderView::SortedUp);
    EXPECT_EQ(firstArtist(), QStringLiteral("Anna"));
}

TEST_F(ItemListViewTest, UpAndDownMoveTheCurrentRowOverLetterRows)
{
    const QVector<CKvID> ids = groupedContacts();
    // A, Alex, Anna, B, Ben, C, Carl, Cleo
    ASSERT_EQ(ids.size(), 8);
    ASSERT_EQ(ids[0], contactGroupHeader(Device, 'A'));
    ASSERT_EQ(ids[3], contactGroupHeader(Device, 'B'));
    auto table = tableOf<CContactItemListView>(makeId({Device, Contacts}), ids);
    // Selecting through the selection model leaves the current index unset. The first Down thus
    // starts with no current row, and the selection on row 1 can later be told apart from it.
    table->selectionModel()->select(at(1), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

    struct Step
    {
        // The key to press and the current row expected after it. Each step starts where the one
        // before ended, so their order matters.
        Qt::Key key;
        int currentRow;
    };
    const Step steps[] = {
        {Qt::Key_Down, 1}, // no current row: the first row, a letter row, and on to the next
        {Qt::Key_Down, 2},  {Qt::Key_Down, 4}, // over B
        {Qt::Key_Up, 2}, // back over B
        {Qt::Key_Down, 4},  {Qt::Key_Down, 6}, // over C
        {Qt::Key_Down, 7},  {Qt::Key_Down, 7}, // the last row
        {Qt::Key_Space, 7},
    };
    for (const Step& step : steps) {
        QTest::keyClick(table.get(), step.key);
        EXPECT_EQ(table->currentIndex().row(), step.currentRow) << step.key;
    }
    EXPECT_EQ(table->selectionModel()->selectedRows(), QModelIndexList{at(1)}) << "moving does not select";
    // Space acts on the current row 7 and not on the selected row 1.
    EXPECT_EQ(model->checkState(ids[7]), ItemChecked);
    EXPECT_EQ(model->checkedCount(), 1);

    // Return views the current row after the delay.
    QList<int> viewed;
    QObject::connect(table.get(), &CItemListView::sigViewItem,
                     [&](const QModelIndex& index, bool, bool&) { viewed << index.row(); });
    QTest::keyClick(table.get(), Qt::Key_Return);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !viewed.isEmpty(); }));
    EXPECT_EQ(viewed, QList<int>{7});
    // Up from the first contact: above it only a letter row, so it stays.
    table->setCurrentIndex(at(1));
    // The only row above is letter row 0, with nothing beyond it to go on to, so the move is
    // dropped instead of ending on the letter.
    QTest::keyClick(table.get(), Qt::Key_Up);
    EXPECT_EQ(table->currentIndex().row(), 1);
}

TEST_F(ItemListViewTest, LetterRowsAreNarrowBandsWithoutCheckBoxAndRowsHaveTheirHeights)
{
    const QVector<CKvID> ids = groupedContacts();
    auto contacts = tableOf<CContactItemListView>(makeId({Device, Contacts}), ids);
    EXPECT_EQ(contacts->visualRect(at(0)).height(), CContactItemDelegate::LetterRowHeight);
    EXPECT_EQ(contacts->visualRect(at(1)).height(), CItemViewDelegate::RowHeight);
    EXPECT_FALSE(at(0).data(CheckRectRole).isValid());
    EXPECT_FALSE(contacts->listHeader()->highlightsSections());
    // Eight rows, of which the three letters do not count. Otherwise checking every contact would
    // still leave the header partly checked.
    EXPECT_EQ(model->checkableCount(), 5) << "letter rows are excluded";

    QSignalSpy about(contacts.get(), &CItemListView::sigAboutToViewItem);
    // Row 3 is the letter B. The press selects it like any row but must not start a view request.
    QTest::mouseClick(contacts->viewport(), Qt::LeftButton, {}, contacts->visualRect(at(3)).center());
    EXPECT_EQ(contacts->selectionModel()->selectedRows(), QModelIndexList{at(3)});
    EXPECT_EQ(about.count(), 0) << "a letter row is only selected";
    EXPECT_EQ(model->checkedCount(), 0);

    // Ctrl+A checks the contacts, not the letters.
    QTest::keyClick(contacts.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(model->checkedCount(), 5);
    EXPECT_EQ(contacts->listHeader()->checkState(), ItemChecked);

    // From here on, model and at belong to the podcast table, and the contacts table can no longer
    // be asked through them.
    auto podcasts = tableOf<CPodCastItemListView>(makeId({Device, Podcasts}), episodes);
    EXPECT_EQ(podcasts->visualRect(at(1)).height(), CPodCastItemDelegate::PodcastRowHeight);
    EXPECT_TRUE(podcasts->listHeader()->highlightsSections());
}

TEST_F(ItemListViewTest, ARowDeleteAsksFirstAndRemovesTheItemOnlyOnYes)
{
    auto table = tableOf(makeId({Device, Songs}), songs);
    QSignalSpy operated(table.get(), &CItemListView::sigDetailOperate);
    // Checked beforehand so that the delete has to lower the checked count as well as the row
    // count.
    model->setCheckState(songs[1], ItemChecked, true);
    int textLeft = 0;
    const QRect deleteButton = deleteButtonOf(*table, 1, &textLeft);
    ASSERT_FALSE(deleteButton.isEmpty());
    EXPECT_GT(textLeft, deleteButton.right()) << "the cell's text starts after the button";

    testsupport::PopupAnswerer answerer;
    // The answer is queued before the click, because the question runs inside it: mouseClick
    // returns only once the popup is answered.
    answerer.answerNext(testsupport::PopupAnswer::press(QObject::tr("No")));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, deleteButton.center());
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_EQ(answerer.seen()[0].text, QObject::tr("Are you sure you want to delete the selected item(s)?"));
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(operated.count(), 0);

    answerer.answerNext(testsupport::PopupAnswer::press(QObject::tr("Yes")));
    // The button's place is still valid, as No left the rows where they were.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, deleteButton.center());
    ASSERT_EQ(answerer.count(), 2);
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->checkedCount(), 0) << "the removed item takes its check with it";
    ASSERT_EQ(operated.count(), 1);
    // The signal carries the operation first and then the id of the deleted item.
    EXPECT_EQ(operated[0][0].toInt(), TBO_DELETE);
    EXPECT_EQ(operated[0][1].value<CKvID>(), songs[1]);
    // The new counts are none checked of two songs.
    EXPECT_EQ(h.delegate.refreshes().back(), (controllertest::CountRefresh{Device, Songs, 0, 2}));
}

// The question of a row delete runs events: meanwhile the row may go with a
// reload of the list. Yes then deletes nothing.
TEST_F(ItemListViewTest, ARowDeleteWhoseRowWentDuringTheQuestionDeletesNothing)
{
    auto table = tableOf(makeId({Device, Songs}), songs);
    QSignalSpy operated(table.get(), &CItemListView::sigDetailOperate);
    const QRect deleteButton = deleteButtonOf(*table, 1);
    ASSERT_FALSE(deleteButton.isEmpty());
    // Noted before the click, to show at the end that no count was reported.
    const std::size_t refreshes = h.delegate.refreshes().size();

    testsupport::PopupAnswerer answerer;
    answerer.answerNext(testsupport::PopupAnswer::run([&](QWidget* popup) {
        // Taking out Anna moves Bert up into row 1. A delete that remembered only the row number
        // would now hit Bert, so the two rows left at the end show that the item itself was looked
        // up again.
        model->removeItem(QModelIndex(), songs[1]);
        testsupport::PopupAnswer::press(QObject::tr("Yes")).apply(popup);
    }));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, deleteButton.center());
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_EQ(operated.count(), 0) << "nothing is deleted on the device";
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(h.delegate.refreshes().size(), refreshes) << "no count changed";
}

TEST_F(ItemListViewTest, TheCurrentItemIsTheSelectedRowElseTheFirstElseTheRoot)
{
    auto table = tableOf(makeId({Device, Songs}), songs);
    // Nothing is selected yet, so the first row stands in.
    EXPECT_EQ(table->currentItemId(), songs[0]);
    table->selectionModel()->select(at(2), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(table->currentItemId(), songs[2]);
    table->clearView();
    // clearView empties the rows but keeps the root id, which is then all that is left to return.
    EXPECT_EQ(table->currentItemId(), makeId({Device, Songs}));
}

} // namespace
