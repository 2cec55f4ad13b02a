// The grouped type check list and the source view over it: boxes per type
// or category in their groups and rows, their texts and icons from the
// build's resources, the separators, "Select all", and the counting of
// checked sources.

#include "transfer/GroupTypeView.h"
#include "transfer/SrcSelectedView.h"

#include "core/settings/ResourceFiles.h"
#include "widgets/CheckBox.h"
#include "widgets/PushButton.h"

#include "TessarinUI/core/ProgramFolder.h"

#include "DataType.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// An installation whose res folder is the build's.
class GroupTypeViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // QFile::link does not replace an existing entry, so whatever stands at "/res" has to be
        // removed before the link can be made under that name. The assertion ends a test at once
        // when the link fails, since its texts and icons would then have no resources behind them.
        QDir(program.root() + QStringLiteral("/res")).removeRecursively();
        ASSERT_TRUE(QFile::link(QStringLiteral(TESSARIN_TEST_RES_DIR), program.root() + QStringLiteral("/res")));
    }

    // The grid cell (row, column) of a key's box, or (-1, -1).
    std::pair<int, int> cellOf(int group, int key) const
    {
        QGridLayout* grid = view.gridOfGroup(group);
        // indexOf gives -1 for a widget the grid does not hold. Such an index must not reach
        // getItemPosition, which would leave the zeros in place and report the box at cell (0, 0).
        const int index = grid->indexOf(view.boxOfType(key));
        if (index < 0)
            return {-1, -1};
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        return {row, column};
    }

    // Members are destroyed in reverse order of declaration, so the view is gone before the folder
    // its resources come from. Both are constructed before SetUp runs, hence before the link
    // exists.
    ProgramFolder program;
    CGroupTypeView view;
};

TEST_F(GroupTypeViewTest, AlbumsAndPhotosAreTwoPhotoBoxesWithTheirCounts)
{
    // The second argument picks the key of the box: false keeps the type itself, true uses its
    // category. The box exists as soon as the type is added, but its text stays empty and
    // isRefreshing() stays true until refreshTexts() runs.
    view.addType(DT_Album, false, 5);
    view.addType(DT_Photo, false, 3);
    EXPECT_TRUE(view.boxOfType(DT_Album)->text().isEmpty()) << "texts come with the refresh";
    EXPECT_TRUE(view.isRefreshing());
    view.refreshTexts();
    EXPECT_FALSE(view.isRefreshing());

    EXPECT_EQ(cellOf(1, DT_Album), std::make_pair(0, 0));
    EXPECT_EQ(cellOf(1, DT_Photo), std::make_pair(0, 1));
    for (int key : {DT_Album, DT_Photo}) {
        CCheckBox* box = view.boxOfType(key);
        EXPECT_EQ(box->toolTip(), QStringLiteral("Photo"));
        EXPECT_EQ(box->objectName(), QStringLiteral("_TYPE_CHECK_BTN_"));
        EXPECT_FALSE(box->icon().isNull());
        EXPECT_EQ(box->checkState(), Qt::Checked);
    }
    EXPECT_EQ(view.boxOfType(DT_Album)->text(), QStringLiteral("Photo(5)"));
    EXPECT_EQ(view.boxOfType(DT_Photo)->text(), QStringLiteral("Photo(3)"));
    EXPECT_TRUE(QFile::exists(resPath(QStringLiteral("../res/typeIcon/Photo.png"))));
    // More of a known key adds to its count.
    view.addType(DT_Photo, false, 4);
    view.refreshTexts();
    EXPECT_EQ(view.boxOfType(DT_Photo)->text(), QStringLiteral("Photo(7)"));
}

TEST_F(GroupTypeViewTest, TypesAddedByCategoryShareOneCategoryBox)
{
    // Three different types fall under the one key CT_Audio, so their counts add up: 2 + 3 + 1 =
    // 6. checkedTypes() then reports the category, not the types that were added.
    view.addType(DT_MusicAllSong, true, 2);
    view.addType(DT_Ringtone, true, 3);
    view.addType(DT_VoiceMemo, true, 1);
    view.refreshTexts();
    EXPECT_EQ(view.checkedTypes(), QVector<int>{CT_Audio});
    EXPECT_EQ(view.boxOfType(CT_Audio)->text(), QStringLiteral("Audio(6)"));
    EXPECT_FALSE(view.boxOfType(CT_Audio)->icon().isNull());
    EXPECT_EQ(cellOf(3, CT_Audio), std::make_pair(0, 0));
}

TEST_F(GroupTypeViewTest, FifthBoxOfAGroupStartsASecondRow)
{
    for (int type : {DT_Movies, DT_HomeVideo, DT_TVShows, DT_MusicVideo, DT_Timelapse})
        view.addType(type, false, 1);
    // A row holds four boxes: the fourth lands at row 0, column 3, and the fifth wraps to row 1,
    // column 0.
    EXPECT_EQ(cellOf(2, DT_MusicVideo), std::make_pair(0, 3));
    EXPECT_EQ(cellOf(2, DT_Timelapse), std::make_pair(1, 0));
    // Each row ends in a stretching spacer after the last column.
    QGridLayout* grid = view.gridOfGroup(2);
    for (int row : {0, 1}) {
        // Column 4 lies just past the four box columns. Both the item and its spacer are asserted
        // non-null first because the next check dereferences them.
        QLayoutItem* end = grid->itemAtPosition(row, 4);
        ASSERT_NE(end, nullptr) << row;
        ASSERT_NE(end->spacerItem(), nullptr) << row;
        EXPECT_TRUE(end->spacerItem()->expandingDirections() & Qt::Horizontal);
    }
}

TEST_F(GroupTypeViewTest, SeparatorsStandBetweenGroupsWithBoxes)
{
    view.addType(DT_AudioBook, false, 1);
    // isHidden() is asked rather than isVisible() because this test does not show the view, and a
    // child of an unshown parent is not visible whatever its own state.
    EXPECT_TRUE(view.lineOfGroup(3)->isHidden());
    view.addType(DT_Photo, false, 2);
    EXPECT_FALSE(view.lineOfGroup(1)->isHidden()) << "audio follows the pictures";
    EXPECT_TRUE(view.lineOfGroup(3)->isHidden()) << "nothing follows audio";
    EXPECT_TRUE(view.lineOfGroup(0)->isHidden());
    EXPECT_TRUE(view.lineOfGroup(2)->isHidden());
    view.addType(DT_Contact, false, 1);
    EXPECT_FALSE(view.lineOfGroup(0)->isHidden());
}

TEST_F(GroupTypeViewTest, SelectAllFollowsTheBoxesAndSetsThemAll)
{
    view.resize(900, 400);
    view.show();
    for (int type : {DT_Photo, DT_Movies, DT_MusicAllSong})
        view.addType(type, false, 1);
    // The spy is attached after the boxes are added, so it records just the changes made by the
    // presses below.
    QSignalSpy changes(&view, &CGroupTypeView::sigSelChanged);
    EXPECT_EQ(view.selectAllBox()->checkState(), Qt::Checked);

    // A press without a release is enough to toggle a box.
    QTest::mousePress(view.boxOfType(DT_Movies), Qt::LeftButton);
    EXPECT_EQ(view.selectAllBox()->checkState(), Qt::PartiallyChecked);
    ASSERT_EQ(changes.count(), 1);
    // The signal carries the new state of "Select all" as a Qt::CheckState number: 0 unchecked, 1
    // partly checked, 2 checked. takeFirst() also empties the spy, so the next count starts from
    // zero.
    EXPECT_EQ(changes.takeFirst().at(0).toInt(), 1);
    // QVector compares element by element, so order matters here: the songs come first although
    // the photo was added first.
    EXPECT_EQ(view.checkedTypes(), (QVector<int>{DT_MusicAllSong, DT_Photo}));

    // A press on the partly checked "Select all" checks every box, with one signal.
    QTest::mousePress(view.selectAllBox(), Qt::LeftButton);
    EXPECT_EQ(view.checkedTypes(), (QVector<int>{DT_MusicAllSong, DT_Movies, DT_Photo}));
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.takeFirst().at(0).toInt(), 2);

    QTest::mousePress(view.selectAllBox(), Qt::LeftButton);
    EXPECT_TRUE(view.checkedTypes().isEmpty());
    EXPECT_EQ(changes.takeFirst().at(0).toInt(), 0);
    // Checking one box back leaves "Select all" partly checked.
    QTest::mousePress(view.boxOfType(DT_Photo), Qt::LeftButton);
    EXPECT_EQ(view.selectAllBox()->checkState(), Qt::PartiallyChecked);
}

TEST_F(GroupTypeViewTest, EmptiedBoxIsHiddenYetStaysCheckedAndCounted)
{
    view.addType(DT_Photo, false, 1);
    view.addType(DT_Movies, false, 2);
    view.removeType(DT_Photo);
    // The first removal brings the count from 1 to 0; the second must leave it at 0 rather than go
    // negative.
    view.removeType(DT_Photo);
    EXPECT_EQ(view.countOfType(DT_Photo), 0);
    EXPECT_TRUE(view.boxOfType(DT_Photo)->isHidden());
    EXPECT_EQ(view.checkedTypes(), (QVector<int>{DT_Movies, DT_Photo}));
    view.boxOfType(DT_Movies)->setCheckState(Qt::Unchecked);
    // The hidden photo box is still checked while the movies box is not, which gives a mixed
    // state. Were hidden boxes left out, the result would be unchecked.
    EXPECT_EQ(view.selectAllBox()->checkState(), Qt::PartiallyChecked) << "the hidden box still counts";
    view.addType(DT_Photo, false, 1);
    EXPECT_FALSE(view.boxOfType(DT_Photo)->isHidden());
    view.removeType(12345); // no box: nothing
}

TEST_F(GroupTypeViewTest, SomeTypesMakeNoBox)
{
    view.addType(DT_Music, false, 2);
    view.addType(32, false, 2);
    view.addType(DT_SafariBookmark, false, 4); // no group
    EXPECT_EQ(view.boxOfType(DT_Music), nullptr);
    EXPECT_EQ(view.boxOfType(32), nullptr);
    EXPECT_EQ(view.boxOfType(DT_SafariBookmark), nullptr);
    // The count is kept under the key even where no box is made for it.
    EXPECT_EQ(view.countOfType(DT_SafariBookmark), 4);
    // The same type that gets no box of its own is accepted when added by category, because the
    // key is then CT_Audio.
    view.addType(DT_Music, true, 2);
    EXPECT_NE(view.boxOfType(CT_Audio), nullptr) << "playlists count by category";
}

TEST_F(GroupTypeViewTest, AddButtonAndSelectAllCanBeHidden)
{
    QSignalSpy adds(&view, &CGroupTypeView::sigAdd);
    QTest::mouseClick(view.addButton(), Qt::LeftButton);
    EXPECT_EQ(adds.count(), 1);
    view.setAddVisible(false);
    view.setSelectAllVisible(false);
    EXPECT_TRUE(view.addButton()->isHidden());
    EXPECT_TRUE(view.selectAllBox()->isHidden());
}

// A device-source window's view: a one-segment-longer id stands for its category.
class DeviceSources : public CSrcSelectedView<CKvID>
{
public:
    // An id of two segments, such as {1, DT_Message}, has size 8 and stands for a whole category;
    // a third segment, as in {1, DT_Photo, 4}, makes it a single item.
    bool isContainer(const CKvID& item) const override { return item.size() == 8; }
    // Lets a checked notes box alone make hasBackupType() true, which the last test relies on.
    bool isSyncedType(int type) const override { return type == DT_Note; }
};

CKvID id(std::initializer_list<int32_t> segments)
{
    // Each number becomes a one-segment id, and these are appended in the order given.
    CKvID out;
    for (int32_t s : segments)
        out.append(CKvID(s));
    return out;
}

TEST_F(GroupTypeViewTest, SourceViewCountsTheItemsOfTheCheckedKeys)
{
    CSrcSelectedView<QString> files;
    files.setTypeView(&view);
    // In this mode the boxes are keyed by category, so the view and the mode are set before items
    // are added.
    files.setMode(TRANS_PC2DEVICE);
    EXPECT_EQ(files.selectedCount(), 0);
    files.addItems(DT_MusicAllSong, {QStringLiteral("/a.mp3"), QStringLiteral("/b.mp3")});
    files.addItems(DT_Music, {QStringLiteral("/list.m4a")});
    files.addItems(DT_Photo, {QStringLiteral("/c.jpg")});
    // An empty list makes no box, which is why the video category is missing from the checked keys
    // below.
    files.addItems(DT_Movies, {});
    EXPECT_EQ(view.checkedTypes(), (QVector<int>{CT_Audio, CT_Picture}));
    // Two songs and one playlist file count as audio, plus one picture: 3 + 1 = 4. Unchecking the
    // pictures leaves 3.
    EXPECT_EQ(files.selectedCount(), 4);
    EXPECT_EQ(files.countOfType(CT_Audio), 3);
    view.boxOfType(CT_Picture)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(files.selectedCount(), 3);
    EXPECT_EQ(files.usedTypes(), (std::map<int, int>{{CT_Audio, 0}}));
    EXPECT_FALSE(files.hasBackupType());
    // Setting the state from code reaches the boxes just as a press does, so nothing remains
    // selected.
    view.selectAllBox()->setCheckState(Qt::Unchecked);
    EXPECT_EQ(files.selectedCount(), 0);
}

TEST_F(GroupTypeViewTest, SourceViewShowsAWholeCategoryWithoutItems)
{
    DeviceSources items;
    items.setTypeView(&view);
    // In this mode the boxes are keyed by type, unlike the PC to device case above.
    items.setMode(TRANS_DEVICE2PC);
    items.addItems(DT_Message, {id({1, DT_Message})});
    items.addItems(DT_Photo, {id({1, DT_Photo, 4}), id({1, DT_Photo, 5})});
    view.refreshTexts();
    EXPECT_EQ(view.boxOfType(DT_Message)->text(), QStringLiteral("Message")) << "no count for a whole category";
    EXPECT_EQ(items.countOfType(DT_Message), 0);
    // The two photos are counted, while the message id adds nothing although its box is checked.
    EXPECT_EQ(items.selectedCount(), 2);
    EXPECT_TRUE(items.hasBackupType()) << "messages come from a backup";
    view.boxOfType(DT_Message)->setCheckState(Qt::Unchecked);
    // The photos are still checked, so they alone do not call for a backup.
    EXPECT_FALSE(items.hasBackupType());
    items.addItems(DT_Note, {id({1, DT_Note})});
    EXPECT_TRUE(items.hasBackupType()) << "notes in sync with iCloud";
    // This lowers the number on the box from 2 to 1, while the two photo ids stay in the source
    // view and are still counted as selected. The note id, a whole category, adds nothing to that
    // 2.
    items.removeType(DT_Photo);
    items.refreshTypeTexts();
    EXPECT_EQ(view.boxOfType(DT_Photo)->text(), QStringLiteral("Photo(1)"));
    EXPECT_EQ(items.selectedCount(), 2) << "removing from the box leaves the items";
}

} // namespace
