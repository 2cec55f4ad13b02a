// The category tiles of the 1-Click Transfer with the build's images: the
// data types of each group per direction, the check states of a tile as
// the user ticks and unticks its types or its group box, expanding and
// compacting the row, the rows of a panel, the loading state, and the name
// tip of a type button.

#include "transfer/CategoryGroups.h"
#include "transfer/CategoryTiles.h"
#include "transfer/PrepareData.h"

#include "core/controller/DataCategory.h"
#include "core/settings/ResourceFiles.h"
#include "widgets/CheckBox.h"

#include "TessarinUI/core/ProgramFolder.h"

#include "DataType.h"

#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// --- the groups

struct GroupTypesCase
{
    // The direction is one of the TRANS_ constants, passed as the first argument to
    // categoryGroupTypes.
    int mode;
    int group;
    // The expected types in order: QVector compares element by element, so the same types in
    // another order fail. An empty list stands for a direction that offers nothing, as with
    // TRANS_NONE.
    QVector<int> types;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GroupTypesCase; without it a failure would print the struct's raw bytes.
void PrintTo(const GroupTypesCase& c, std::ostream* out)
{
    *out << "mode " << c.mode << " group " << c.group;
}

// No window or program folder is set up, because the function under test takes two numbers and
// returns a list.
class GroupTypes : public ::testing::TestWithParam<GroupTypesCase>
{
};

TEST_P(GroupTypes, TypesAGroupStandsForInADirection)
{
    EXPECT_EQ(categoryGroupTypes(GetParam().mode, GetParam().group), GetParam().types);
}

// The same group gives different lists per direction: audio is one type from the PC but four
// between devices, and pictures gain albums once the source is a device.
INSTANTIATE_TEST_SUITE_P(
    Directions, GroupTypes,
    ::testing::Values(
        GroupTypesCase{TRANS_PC2DEVICE, CT_Audio, {DT_MusicAllSong}},
        GroupTypesCase{TRANS_PC2DEVICE, CT_Video, {DT_Movies}}, GroupTypesCase{TRANS_PC2DEVICE, CT_Picture, {DT_Photo}},
        GroupTypesCase{TRANS_PC2DEVICE, CT_MoreDisplay, {DT_Contact, DT_Book}},
        GroupTypesCase{TRANS_DEVICE2DEVICE, CT_Audio, {DT_MusicAllSong, DT_VoiceMemo, DT_Ringtone, DT_AudioBook}},
        GroupTypesCase{TRANS_DEVICE2DEVICE, CT_Video, {DT_Movies, DT_TVShows, DT_MusicVideo}},
        GroupTypesCase{TRANS_DEVICE2DEVICE, CT_Picture, {DT_Photo, DT_Album}},
        // Messages and voice mails only go to the PC.
        GroupTypesCase{TRANS_DEVICE2DEVICE, CT_MoreDisplay, {DT_Contact, DT_Note, DT_PodCast, DT_Book}},
        GroupTypesCase{
            TRANS_DEVICE2PC, CT_MoreDisplay, {DT_Contact, DT_Message, DT_Note, DT_PodCast, DT_Book, DT_VoiceMail}},
        GroupTypesCase{TRANS_DEVICE2PC, CT_Picture, {DT_Photo, DT_Album}}, GroupTypesCase{TRANS_NONE, CT_Audio, {}}));

TEST(CategoryGroups, OrderAndGroupOfEachType)
{
    // The row follows this order too: selectedGroups() in the tile tests below is expected as
    // picture, audio, video.
    EXPECT_EQ(categoryGroupOrder(), (QVector<int>{CT_Picture, CT_Audio, CT_Video, CT_MoreDisplay}));
    // Apps and calendars map to groups of their own, and a number that no group claims, such as
    // 99, comes back unchanged instead of falling into one of the four tiles.
    const std::vector<std::pair<int, int>> groups = {{DT_MusicAllSong, CT_Audio},
                                                     {DT_VoiceMemo, CT_Audio},
                                                     {DT_Movies, CT_Video},
                                                     {DT_PhotoVideo, CT_Video},
                                                     {DT_Album, CT_Picture},
                                                     {DT_Photo, CT_Picture},
                                                     {DT_Book, CT_MoreDisplay},
                                                     {DT_PodCast, CT_MoreDisplay},
                                                     {DT_Note, CT_MoreDisplay},
                                                     {DT_VoiceMail, CT_MoreDisplay},
                                                     {DT_Message, CT_MoreDisplay},
                                                     {DT_Contact, CT_MoreDisplay},
                                                     {DT_App, CT_App},
                                                     {DT_Calendar, CT_Calendar},
                                                     {99, 99}};
    for (const auto& [type, group] : groups)
        EXPECT_EQ(categoryGroupOfType(type), group) << "type " << type;
}

// --- the tiles

// A click on the face, beside its picture and check box.
void clickFace(CTypeItem* item)
{
    CTypeItemExpander* face = item->expander();
    // Given no point, QTest clicks the middle of a widget. The point here is 6 pixels in from the
    // left and 6 up from the bottom, so a face 100 high is clicked at (6, 94).
    QTest::mouseClick(face, Qt::LeftButton, {}, QPoint(6, face->height() - 6));
}

void clickType(CTypeItem* item, int type)
{
    // Types are found by button id, and a type the panel lacks clicks nothing and reports nothing.
    // A case that names a wrong type therefore shows up only through the states it expects
    // afterwards.
    for (CTypeSubItem* button : item->panel()->subItems()) {
        if (button->id() == type)
            QTest::mouseClick(button, Qt::LeftButton);
    }
}

void clickGroupBox(CTypeItem* item)
{
    // The event goes to the check box and not to the face, which is what lets the tests tell
    // ticking a group apart from expanding it.
    QTest::mouseClick(item->expander()->checkBox(), Qt::LeftButton);
}

// Each test gets its own program folder, window and row. Members are destroyed in reverse order,
// so the window and the tiles in it go while the folder with their images still exists.
class TilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // QFile::link refuses a name that is already taken, so a res folder that the program
        // folder may hold has to go first.
        QDir(program.root() + QStringLiteral("/res")).removeRecursively();
        // The build's images are linked, not copied. A failed assertion here in SetUp keeps the
        // test body from running, so no tile is examined without its pictures.
        ASSERT_TRUE(QFile::link(QStringLiteral(TESSARIN_TEST_RES_DIR), program.root() + QStringLiteral("/res")));
    }

    // The row of a direction in a shown window.
    CTypeItemGroup* showRow(int mode)
    {
        // The row is a layout, and setLayout hands it to the window, which deletes it. Call this
        // once per test: Qt does not install a second layout on a widget that has one.
        row = new CTypeItemGroup(mode);
        window.setLayout(row);
        window.resize(1100, 360);
        window.show();
        // Lets the pending show and layout events run, so that the widths and visibility read next
        // are those of a laid-out window.
        QApplication::processEvents();
        return row;
    }

    // Gives null once the group's tile has been deleted, and needs showRow to have run, as row is
    // null until then.
    CTypeItem* tile(int group) const { return row->itemOfGroup(group); }

    static bool hasGradientBorder(const CTypeItem* item)
    {
        // Both halves are needed: a pen without a style draws nothing whatever its brush, and
        // QBrush::gradient() is null for a plain colour.
        return item->pen().style() != Qt::NoPen && item->pen().brush().gradient() != nullptr;
    }

    ProgramFolder program;
    QWidget window;
    // Not owned here; the window deletes it.
    CTypeItemGroup* row = nullptr;
};

struct TileCase
{
    // Printed on failure and also turned into the test's name by caseName. GoogleTest wants those
    // names unique and made of letters, digits and underscores, so two cases must not share a
    // text.
    const char* name;
    int mode;
    int group;
    // What the user does on the expanded tile.
    std::function<void(CTypeItem*)> act;
    // Partially checked means that some but not all of the panel's types are ticked.
    Qt::CheckState box;
    // Compared with order and repeats, so a type expected twice has to be reported twice.
    QVector<int> chosen;
    // Whether the row signals at least once during the action; how often it does is not checked.
    // Cases whose action does nothing turn this off.
    bool changes = true;
};

void PrintTo(const TileCase& c, std::ostream* out)
{
    *out << c.name;
}

// TilesTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in Test a second time.
class TileStates : public TilesTest, public ::testing::WithParamInterface<TileCase>
{
};

// Every case expands the tile, acts on it, compares tile, border, shadow and row with the expected
// state, and then collapses it with one more click on the face.
TEST_P(TileStates, ChecksFollowTheUserAndTheNextFaceClickCollapses)
{
    const TileCase& c = GetParam();
    showRow(c.mode);
    // The spy listens before the first face click, so the cases that expect no change also prove
    // that expanding a tile signals nothing.
    QSignalSpy checked(row, &CTypeItemGroup::sigItemChecked);
    CTypeItem* item = tile(c.group);
    clickFace(item);
    // Stops here if the tile did not open, since the actions click buttons inside its panel.
    ASSERT_EQ(item->expandMode(), CTypeItem::Expanded);
    ASSERT_TRUE(item->panel()->isVisible());

    c.act(item);
    QApplication::processEvents();
    EXPECT_EQ(item->checkState(), c.box);
    EXPECT_EQ(item->selectedTypes(), c.chosen);
    // A gradient border and a shadow while anything is chosen; plain otherwise.
    const bool anything = c.box != Qt::Unchecked;
    // This follows the box and not the full set of types, so a partly ticked tile has its border
    // and shadow as well.
    EXPECT_EQ(hasGradientBorder(item), anything);
    EXPECT_EQ(hasDropShadow(item), anything);
    EXPECT_EQ(row->selectedGroups().contains(c.group), !c.chosen.isEmpty());
    // The row tells its owner of every change.
    EXPECT_EQ(checked.count() > 0, c.changes);
    // The face click that follows collapses the tile, whatever ticked the types.
    EXPECT_FALSE(item->ignoresNextClick());
    // One click has to be enough. If an earlier click on a type or the group box had left the face
    // ignoring its next click, the tile would still be expanded here.
    clickFace(item);
    EXPECT_EQ(item->expandMode(), CTypeItem::Normal);
    EXPECT_FALSE(item->panel()->isVisible());
}

// Tiles start with everything ticked, so each action is a departure from that. In the album case
// the panel holds photos and albums, yet both are reported as DT_Photo, hence the same type twice.
INSTANTIATE_TEST_SUITE_P(
    UserActions, TileStates,
    ::testing::Values(TileCase{"nothing",
                               TRANS_DEVICE2PC,
                               CT_Audio,
                               [](CTypeItem*) {},
                               Qt::Checked,
                               {DT_MusicAllSong, DT_VoiceMemo, DT_Ringtone, DT_AudioBook},
                               false},
                      TileCase{"one of four audio types unticked",
                               TRANS_DEVICE2PC,
                               CT_Audio,
                               [](CTypeItem* t) { clickType(t, DT_VoiceMemo); },
                               Qt::PartiallyChecked,
                               {DT_MusicAllSong, DT_Ringtone, DT_AudioBook}},
                      TileCase{"every audio type unticked one by one",
                               TRANS_DEVICE2PC,
                               CT_Audio,
                               [](CTypeItem* t) {
                                   // Four clicks for four types: the box is partly checked after
                                   // the first three and unchecked only after the last.
                                   for (int type : {DT_MusicAllSong, DT_VoiceMemo, DT_Ringtone, DT_AudioBook})
                                       clickType(t, type);
                               },
                               Qt::Unchecked,
                               {}},
                      TileCase{
                          "all unticked, then one ticked again",
                          TRANS_DEVICE2PC,
                          CT_Audio,
                          [](CTypeItem* t) {
                              // DT_Ringtone stands in the list twice: the third click unticks it
                              // and the fifth ticks it again, so it ends as the only type chosen.
                              for (int type : {DT_MusicAllSong, DT_VoiceMemo, DT_Ringtone, DT_AudioBook, DT_Ringtone})
                                  clickType(t, type);
                          },
                          Qt::PartiallyChecked,
                          {DT_Ringtone}},
                      TileCase{"the group box unticked",
                               TRANS_DEVICE2PC,
                               CT_Audio,
                               [](CTypeItem* t) { clickGroupBox(t); },
                               Qt::Unchecked,
                               {}},
                      TileCase{"the group box unticked and ticked",
                               TRANS_DEVICE2PC,
                               CT_Audio,
                               [](CTypeItem* t) {
                                   // The first click clears all four types and the second brings
                                   // all four back.
                                   clickGroupBox(t);
                                   clickGroupBox(t);
                               },
                               Qt::Checked,
                               {DT_MusicAllSong, DT_VoiceMemo, DT_Ringtone, DT_AudioBook}},
                      TileCase{"the group box ticked over a partly ticked panel",
                               TRANS_DEVICE2PC,
                               CT_Audio,
                               [](CTypeItem* t) {
                                   // With one of four types unticked the box is partly checked,
                                   // and a click from there goes to fully checked, not to
                                   // unchecked, which ticks the audio books again.
                                   clickType(t, DT_AudioBook);
                                   clickGroupBox(t);
                               },
                               Qt::Checked,
                               {DT_MusicAllSong, DT_VoiceMemo, DT_Ringtone, DT_AudioBook}},
                      TileCase{"albums are chosen as photos",
                               TRANS_DEVICE2PC,
                               CT_Picture,
                               [](CTypeItem*) {},
                               Qt::Checked,
                               {DT_Photo, DT_Photo},
                               false},
                      TileCase{"the only video type of an import unticked",
                               TRANS_PC2DEVICE,
                               CT_Video,
                               [](CTypeItem* t) { clickType(t, DT_Movies); },
                               Qt::Unchecked,
                               {}},
                      TileCase{"contacts left out of an import",
                               TRANS_PC2DEVICE,
                               CT_MoreDisplay,
                               [](CTypeItem* t) { clickType(t, DT_Contact); },
                               Qt::PartiallyChecked,
                               {DT_Book}}),
    [](const auto& info) { return testsupport::caseName(info.param.name); });

// Tried on a normal tile and on an expanded one, since a box click that reached the face would
// open the first and close the second.
TEST_F(TilesTest, TheClickOfTheGroupBoxNeitherExpandsNorCollapses)
{
    showRow(TRANS_DEVICE2PC);
    CTypeItem* audio = tile(CT_Audio);
    clickGroupBox(audio);
    EXPECT_EQ(audio->expandMode(), CTypeItem::Normal);
    // A click on the box must not leave a mark that swallows the next face click; the click below
    // has to expand the tile at once.
    EXPECT_FALSE(audio->ignoresNextClick());
    clickFace(audio);
    EXPECT_EQ(audio->expandMode(), CTypeItem::Expanded);
    // This is the second click on the box: the first unticked the group, this one ticks it again,
    // so the state ends as checked.
    clickGroupBox(audio);
    EXPECT_EQ(audio->expandMode(), CTypeItem::Expanded);
    EXPECT_EQ(audio->checkState(), Qt::Checked);
}

TEST_F(TilesTest, AnExpandedTileNarrowsTheOthersUntilItCollapses)
{
    showRow(TRANS_DEVICE2PC);
    for (CTypeItem* item : row->items())
        EXPECT_EQ(item->expander()->width(), CTypeItemExpander::WideWidth);

    clickFace(tile(CT_Video));
    QApplication::processEvents();
    // All faces turn narrow, the expanded one included. Only the mode, the panel and the expanded
    // look set it apart from the compact ones.
    for (CTypeItem* item : row->items()) {
        SCOPED_TRACE(item->group());
        EXPECT_TRUE(item->isVisible());
        EXPECT_EQ(item->expander()->width(), CTypeItemExpander::NarrowWidth);
        const bool video = item->group() == CT_Video;
        EXPECT_EQ(item->expandMode(), video ? CTypeItem::Expanded : CTypeItem::Compact);
        EXPECT_EQ(item->panel()->isVisible(), video);
        EXPECT_EQ(item->expander()->isExpanded(), video);
    }
    CTypeItem* video = tile(CT_Video);
    EXPECT_EQ(video->panel()->width(), 360);
    EXPECT_NE(video->expander()->brush().gradient(), nullptr) << "the expanded face is filled";
    // The style sheet is searched for white written with blanks after the commas, so the text has
    // to keep that form.
    EXPECT_TRUE(video->expander()->nameLabel()->styleSheet().contains(QStringLiteral("255, 255, 255")));

    // Another face takes over; the first compacts.
    clickFace(tile(CT_Picture));
    // Read straight after the click with no turn of the event loop, so the change from one
    // expanded tile to the other has to be finished within the click itself.
    EXPECT_EQ(tile(CT_Picture)->expandMode(), CTypeItem::Expanded);
    EXPECT_EQ(video->expandMode(), CTypeItem::Compact);
    EXPECT_FALSE(video->panel()->isVisible());

    // A click on the face that is already expanded closes it, and the whole row returns to normal
    // and wide, not to compact.
    clickFace(tile(CT_Picture));
    QApplication::processEvents();
    for (CTypeItem* item : row->items()) {
        EXPECT_EQ(item->expandMode(), CTypeItem::Normal);
        EXPECT_EQ(item->expander()->width(), CTypeItemExpander::WideWidth);
        EXPECT_FALSE(item->panel()->isVisible());
    }
    clickFace(tile(CT_Audio));
    // Closing from code has to restore the same widths as a click on the open face.
    row->collapseAll();
    EXPECT_FALSE(tile(CT_Audio)->panel()->isVisible());
    EXPECT_EQ(tile(CT_Audio)->expander()->width(), CTypeItemExpander::WideWidth);
}

TEST_F(TilesTest, PanelsPlaceThreeButtonsToARow)
{
    struct RowCase
    {
        int mode;
        int group;
        int buttons;
        // The expected count is buttons / 3 + 1 in whole numbers: 1 and 2 buttons give 1 row, 3
        // and 4 give 2, and 6 give 3.
        int rows;
    };
    // A full last row is followed by an empty one.
    for (const RowCase& c : {RowCase{TRANS_PC2DEVICE, CT_Audio, 1, 1}, RowCase{TRANS_PC2DEVICE, CT_MoreDisplay, 2, 1},
                             RowCase{TRANS_DEVICE2PC, CT_Video, 3, 2}, RowCase{TRANS_DEVICE2PC, CT_Audio, 4, 2},
                             RowCase{TRANS_DEVICE2PC, CT_MoreDisplay, 6, 3}}) {
        SCOPED_TRACE(c.group);
        // The panel stands alone here, without a tile or window around it, and is destroyed at the
        // end of each round.
        CTypeSubItemGroup panel(c.mode, c.group);
        EXPECT_EQ(panel.subItems().size(), c.buttons);
        EXPECT_EQ(panel.rowCount(), c.rows);
        // The panel is expanded and events are processed before any geometry is read, because
        // buttons have no final position until the layout has run.
        panel.setExpanded(true);
        QApplication::processEvents();
        // Buttons 3i to 3i + 2 share a row, left to right.
        for (int i = 0; i < c.buttons; ++i) {
            const QRect r = panel.subItems()[i]->geometry();
            EXPECT_EQ(r.size(), QSize(56, 56));
            // i - i % 3 is the first button of the row: for button 5 that is button 3, so buttons
            // 3, 4 and 5 must share one top edge.
            const QRect first = panel.subItems()[i - i % 3]->geometry();
            EXPECT_EQ(r.top(), first.top());
            if (i % 3) {
                // QRect::right() is the last column inside the rectangle, hence the 1; the gap is
                // 32. A button from 0 to 55 is followed by one that starts at 88.
                EXPECT_EQ(r.left(), panel.subItems()[i - 1]->geometry().right() + 1 + 32);
            }
        }
    }
}

TEST_F(TilesTest, LoadingHidesUntickedTilesAndAnimatesTheOthers)
{
    showRow(TRANS_DEVICE2PC);
    // One group is unticked before loading starts, so that the row has both kinds of tile to
    // treat.
    clickGroupBox(tile(CT_MoreDisplay));
    // Compares the shown picture with the icon file pixel by pixel. Both are converted to one
    // format first, since images of different formats can differ without looking different, and a
    // null icon counts as no match so that two missing images do not pass as equal.
    auto showsIcon = [](CTypeItem* item) {
        const QImage shown = item->expander()->loadingImg()->image().toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage icon = QImage(CTypeItemExpander::iconPath(item->group(), false))
                                .convertToFormat(QImage::Format_ARGB32);
        return !icon.isNull() && shown == icon;
    };
    // Checked before loading as well, so that the mismatch expected during loading means a changed
    // picture and not a comparison that fails anyway.
    EXPECT_TRUE(showsIcon(tile(CT_Picture)));

    row->setAllStates(CTypeItem::Loading);
    QApplication::processEvents();
    EXPECT_FALSE(tile(CT_MoreDisplay)->isVisible());
    for (int group : {CT_Picture, CT_Audio, CT_Video}) {
        SCOPED_TRACE(group);
        EXPECT_TRUE(tile(group)->isVisible());
        EXPECT_TRUE(tile(group)->expander()->isLoading());
        EXPECT_EQ(tile(group)->expander()->loadingImg()->size(), QSize(49, 49)) << "a frame of the movie";
        EXPECT_FALSE(showsIcon(tile(group)));
    }
    // Face clicks wait for the loading to end.
    clickFace(tile(CT_Picture));
    EXPECT_EQ(tile(CT_Picture)->expandMode(), CTypeItem::Normal);

    // Ends the loading of this one tile; the audio tile is still loading three lines on.
    row->setItemState(CT_Picture, 2);
    EXPECT_FALSE(tile(CT_Picture)->expander()->isLoading());
    EXPECT_TRUE(showsIcon(tile(CT_Picture))) << "the group icon is back";
    EXPECT_TRUE(tile(CT_Audio)->expander()->isLoading());
    // Resetting the states does not bring the unticked tile back, and its group stays out of the
    // selection.
    row->setAllStates(0);
    EXPECT_FALSE(tile(CT_MoreDisplay)->isVisible()) << "until a tile is clicked";
    EXPECT_EQ(row->selectedGroups(), (QVector<int>{CT_Picture, CT_Audio, CT_Video}));

    // A click on any tile's face is enough to show the hidden one; here it is the picture tile.
    clickFace(tile(CT_Picture));
    EXPECT_TRUE(tile(CT_MoreDisplay)->isVisible());
}

// The tiles belong to the row's widget, not to the row: one deleted by its
// owner is left out of everything the row does afterwards.
TEST_F(TilesTest, ATileDeletedByItsOwnerIsLeftOutOfTheRow)
{
    showRow(TRANS_DEVICE2PC);
    QVector<int> others;
    for (const CTypeItem* item : row->items())
        if (item->group() != CT_Video)
            others.append(item->group());
    // Makes sure that exactly one tile was left out. Were there no video tile, the comparison
    // after the deletion would prove nothing.
    ASSERT_EQ(others.size(), row->items().size() - 1);

    delete tile(CT_Video);
    const QVector<CTypeItem*> left = row->items();
    // Asserted before the loop below, which reads the group of each tile and would crash on a null
    // one.
    ASSERT_FALSE(left.contains(nullptr));
    QVector<int> groups;
    for (const CTypeItem* item : left)
        groups.append(item->group());
    EXPECT_EQ(groups, others);
    EXPECT_EQ(tile(CT_Video), nullptr);

    // Setting the state of a group whose tile is gone has to pass without effect.
    row->setItemState(CT_Video, 2);
    row->setAllStates(0);
    // The remaining tiles are still ticked from the start, so the selection is all of them in the
    // row's order.
    EXPECT_EQ(row->selectedGroups(), others);
    // Expanding one tile also changes the others, so this click and collapseAll make the row go
    // through its tiles with one gone.
    clickFace(tile(CT_Audio));
    EXPECT_EQ(tile(CT_Audio)->expandMode(), CTypeItem::Expanded);
    row->collapseAll();
    EXPECT_EQ(tile(CT_Audio)->expandMode(), CTypeItem::Normal);
}

TEST_F(TilesTest, TheFaceStaysEnabledAndItsPictureMovesWhileHovered)
{
    showRow(TRANS_DEVICE2PC);
    CTypeItemExpander* face = tile(CT_Audio)->expander();
    // Disabling the face has no lasting effect: it reports itself enabled straight afterwards.
    face->setEnabled(false);
    EXPECT_TRUE(face->isEnabled());
    QEvent enter(QEvent::Enter);
    // The hover events are sent by hand, so the result does not depend on where the real pointer
    // is.
    QApplication::sendEvent(face, &enter);
    EXPECT_EQ(face->loadingImg()->offset(), 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(face, &leave);
    EXPECT_EQ(face->loadingImg()->offset(), 0);
}

TEST_F(TilesTest, TheTypeNameShowsCentredUnderTheHoveredButton)
{
    showRow(TRANS_DEVICE2PC);
    clickFace(tile(CT_Audio));
    QApplication::processEvents();
    CTypeSubItemGroup* panel = tile(CT_Audio)->panel();
    CTypeSubItem* button = panel->subItems()[2];
    // Index 2 is the third audio type, after songs and voice memos. The assertion catches a
    // changed order here, before the tip's text is compared.
    ASSERT_EQ(button->id(), DT_Ringtone);

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(button, &enter);
    QLabel* tip = panel->toolTipLabel();
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->text(), typeDisplayName(DT_Ringtone));
    // QRect::bottom() is the last line inside the button, so the tip starts on the line right
    // below. Both positions are relative to a parent and compare only while button and tip share
    // one.
    EXPECT_EQ(tip->y(), button->geometry().bottom() + 1);
    // A centre is rounded to a whole pixel, so an odd and an even width can differ by one even
    // when the tip is centred.
    EXPECT_LE(std::abs(tip->geometry().center().x() - button->geometry().center().x()), 1);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_FALSE(tip->isVisible());
}

} // namespace
