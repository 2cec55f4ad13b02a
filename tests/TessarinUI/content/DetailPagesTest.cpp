// The detail pages of the categories over a folder device: "Select all",
// the photo and album pages, the contact page's letter index, the iCloud
// notice, the need-backup page with its password and backup, and the item
// editors opened from rows (one at a time, never deleted while they run).

#include "ContentFixtures.h"
#include "ControllerHarness.h"
#include "DevBridge.h"
#include "DevBridgeTestControl.h"
#include "TessarinUI/widgets/MainWinDouble.h"
#include "content/models/ItemModel.h"
#include "content/models/ItemRoles.h"
#include "content/models/SafariListModel.h"
#include "content/pages/ContactDetailPage.h"
#include "content/pages/DetailPageBars.h"
#include "content/pages/ICloudSwitchPage.h"
#include "content/pages/NeedBackupDetailPage.h"
#include "content/pages/PhotoDetailPage.h"
#include "content/pages/RecordDetailPages.h"
#include "content/views/IconView.h"
#include "content/views/IndexSelector.h"
#include "content/views/ItemListView.h"
#include "content/views/ItemToolBar.h"
#include "content/views/ToolBarOp.h"
#include "content/views/TreeItemDelegate.h"
#include "core/controller/BackupMgr.h"
#include "core/controller/ContactGroups.h"
#include "core/controller/DataCategory.h"
#include "core/settings/ResourceFiles.h"
#include "core/tasks/CoreMetaTypes.h"
#include "editors/Editors.h"
#include "widgets/CheckBox.h"
#include "widgets/IDTab.h"
#include "widgets/IconButton.h"
#include "widgets/PWProtectedContent.h"
#include "widgets/Progress.h"
#include "widgets/SyncButton.h"

#include "support/QtWait.h"
#include "support/StepScript.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

using controllertest::makeId;

namespace {

// The first level of the ids these tests build, and the one phone the fixture adds. A test that
// needs some other device uses Device + 1, which is never added.
constexpr int Device = 1;

// One sigDetailOperate emission as recorded by open(). The defaulted equality lets a test compare
// the whole vector, which checks the number, order and targets of the requests at once.
struct Operation
{
    int op;
    CKvID id;
    bool operator==(const Operation&) const = default;
};

// The buttons a tool bar shows (not hidden), as ToolBarOp bits.
int shownButtons(const CItemToolBar* bar)
{
    int shown = 0;
    // The conditional binds more loosely than &&, so a code adds its bit only if the button exists
    // and is not hidden, and adds 0 otherwise. isHidden() is asked rather than isVisible() because
    // a button inside a parent that is not on screen is invisible without having been hidden
    // itself.
    for (int code : kToolBarOps)
        shown |= bar->button(code) && !bar->button(code)->isHidden() ? code : 0;
    return shown;
}

// The members are destroyed in reverse order of declaration, so the window goes, with the pages it
// owns, before the harness they work against, and the program goes last. Keep that order when
// adding members.
class DetailPagesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        registerCoreMetaTypes();
        phone = &h.addDevice(Device);
        (new QVBoxLayout(&window))->setContentsMargins(0, 0, 0, 0);
        window.resize(1100, 640);
    }

    // Left to each test instead of SetUp(), because the tests first put their media, records and
    // settings on the phone. Whatever is changed after this call needs steps of its own to reach
    // the running device, as the iCloud test shows.
    void start()
    {
        h.start();
        h.step();
    }

    // A page of the device's type (or of id) in the window, built and shown.
    template <typename Page>
    Page* open(const CKvID& id)
    {
        // The window is the parent and so owns the page. A test may still delete the page itself,
        // since Qt then takes it off the parent's child list.
        auto* page = new Page(id, &window);
        page->buildPages();
        window.layout()->addWidget(page);
        // Connected before the window is shown, so requests made while the page first appears are
        // recorded too. Tests that care only about later ones clear the vector first.
        QObject::connect(page, &CDetailPage::sigDetailOperate, [this](int op, CKvID target) {
            operations.push_back({op, target});
        });
        window.show();
        // Clicks and row rectangles need a window that is really on screen. This is an EXPECT
        // because the ASSERT macros return without a value, which a function returning a pointer
        // cannot do.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return page;
    }

    // A category's id has two levels, device and type. An item's id adds its own number as a
    // third, either through makeId or by adding CKvID(number) to the category's id.
    static CKvID category(int type) { return makeId({Device, type}); }

    contenttest::ShippedProgram program;
    controllertest::ControllerHarness h;
    MainWindowDouble window;
    testsupport::FixtureDevice* phone = nullptr;
    std::vector<Operation> operations;
};

// ---- media, photo and album pages ----

TEST_F(DetailPagesTest, SelectAllFollowsTheCheckMarksAndSetsThemAll)
{
    QVector<CKvID> photos;
    for (int i = 0; i < 3; ++i)
        photos.append(makeId(
            {Device, DT_Photo,
             phone->addMedia(DT_Photo, "p" + std::to_string(i) + ".png", contenttest::pngBytes({32, 24}, Qt::blue))}));
    start();
    auto* page = open<CPhotoDetailPage>(category(DT_Photo));
    CCheckBox* box = page->selectAllBox();
    ASSERT_NE(box, nullptr);
    // The page has no items yet, so 0 checked marks match 0 items and the box counts as fully
    // checked.
    EXPECT_EQ(box->checkState(), Qt::Checked) << "none of none";

    page->setItems(photos, false);
    page->loadFinished(true);
    CIconView* grid = page->iconView();
    // Space toggles the current tile, as the user does it.
    const auto toggle = [&](const QVector<int>& rows) {
        for (int row : rows) {
            // The key acts on the current index, so each row must be made current before Space is
            // sent. Without this the same tile would be toggled again and again.
            grid->setCurrentIndex(page->model()->index(row, 0));
            QTest::keyClick(grid, Qt::Key_Space);
        }
    };
    // The steps build on each other. Toggling 0, 1 and 2 checks all three, toggling 1 leaves 0 and
    // 2 checked, and toggling 0 and 2 then leaves none. Reordering them would change the expected
    // states.
    const struct
    {
        QVector<int> rows;
        Qt::CheckState expected;
    } steps[] = {
        {{0, 1, 2}, Qt::Checked}, // every item by hand
        {{1}, Qt::PartiallyChecked}, // one of them off
        {{0, 2}, Qt::Unchecked}, // the last ones off
    };
    for (const auto& step : steps) {
        toggle(step.rows);
        EXPECT_EQ(box->checkState(), step.expected) << step.rows.size() << " rows toggled";
    }

    // A click checks every item, from unchecked and from partly checked,
    // and clears them from checked; the partial state the page sets leaves
    // the marks alone.
    box->click();
    EXPECT_EQ(page->model()->checkedCount(), 3);
    // Takes row 0 off again, from 3 marks to 2. If the partial state were carried back to the
    // items like a click, the count checked below would not be 2.
    toggle({0});
    EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(page->model()->checkedCount(), 2);
    box->click();
    EXPECT_EQ(box->checkState(), Qt::Checked);
    EXPECT_EQ(page->model()->checkedCount(), 3);
    box->click();
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
    EXPECT_EQ(page->model()->checkedCount(), 0);
}

TEST_F(DetailPagesTest, PhotoPageHasOnlyTheGridWhateverTheViewChoice)
{
    const CKvID photo = makeId(
        {Device, DT_Photo, phone->addMedia(DT_Photo, "a.png", contenttest::pngBytes({8, 8}, Qt::red))});
    start();
    auto* page = open<CPhotoDetailPage>(category(DT_Photo));
    page->setItems({photo}, false);
    page->loadFinished(true);
    EXPECT_EQ(page->listView(), nullptr);
    ASSERT_NE(page->iconView(), nullptr);
    ASSERT_EQ(page->viewTab()->count(), 1);
    // False asks for the list, which this page does not have. The call has to leave the grid in
    // place instead of switching to a view that is null.
    page->switchViewMode(false);
    EXPECT_TRUE(page->iconView()->isVisible()) << "the list choice still shows the grid";
    EXPECT_EQ(page->pageTab()->currentIndex(), CDetailPage::ViewsPage);
}

TEST_F(DetailPagesTest, AlbumPageOpensAnAlbumAndNamesANewOneInPlace)
{
    const int trip = phone->addContainer(DT_Album, "Trip");
    const int home = phone->addContainer(DT_Album, "Home");
    start();
    const CKvID albums = category(DT_Album);
    const QVector<CKvID> listed{albums + CKvID(trip), albums + CKvID(home)};
    auto* page = open<CAlbumDetailPage>(albums);
    QSignalSpy named(page, &CDetailPage::sigCreateNewNameItem);
    page->setItems(listed, false);
    page->loadFinished(true);
    CItemModel* model = page->model();
    CIconView* grid = page->iconView();
    // The grid lays out its tiles some time after the load. A valid rectangle for the second tile
    // shows that this has happened and that tiles can be edited and clicked.
    ASSERT_TRUE(testsupport::waitUntil([&] { return grid->visualRect(model->index(1, 0)).isValid(); }));

    // Adding appends the placeholder tile with its editor; Esc drops it.
    const CKvID placeholder = albums + CKvID(AlbumNewPlaceholder);
    struct Case
    {
        QString typed;
        int key;
        QString sent; // empty: nothing created
    };
    const Case cases[] = {
        {QString(), Qt::Key_Escape, QString()},
        {QStringLiteral("   "), Qt::Key_Return, QString()},
        {QStringLiteral("  Summer  "), Qt::Key_Return, QStringLiteral("Summer")},
    };
    // Each round needs to begin with the two albums, as the check for 3 rows after adding shows.
    // Only the rounds that send nothing are checked to get back to 2 rows, so the one that sends
    // "Summer" stands last.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        named.clear();
        // False, since at this point only the editor is open and nothing has been created. The
        // name comes later through sigCreateNewNameItem, unlike on the notes page, where the same
        // call waits for its editor and returns the outcome.
        EXPECT_FALSE(page->addNewItem());
        ASSERT_EQ(model->rowCount(), 3);
        EXPECT_EQ(model->index(2, 0).data(ItemIdRole).value<CKvID>(), placeholder);
        QLineEdit* editor = nullptr;
        ASSERT_TRUE(testsupport::waitUntil([&] {
            // Looked up anew on each try because the editor is made by the grid and appears later.
            // Its visibility is part of the condition, as a key sent to an editor not yet shown
            // would prove nothing.
            editor = grid->findChild<QLineEdit*>();
            return editor && editor->isVisible();
        }));
        EXPECT_EQ(editor->text(), QObject::tr("New Album"));
        // A null string means that the proposed name is left as it is, which the Esc case uses.
        // Three spaces are not null, so they are typed and then have to be trimmed to nothing.
        if (!c.typed.isNull())
            editor->setText(c.typed);
        QTest::keyClick(editor, static_cast<Qt::Key>(c.key));
        // Lets events posted by the key press run before the signals and rows are counted.
        QCoreApplication::processEvents();
        if (c.sent.isEmpty()) {
            EXPECT_EQ(named.count(), 0);
            EXPECT_EQ(model->rowCount(), 2) << "the placeholder is gone";
        } else {
            ASSERT_EQ(named.count(), 1);
            EXPECT_EQ(named[0][0].value<CKvID>(), albums);
            EXPECT_EQ(named[0][1].toString(), c.sent);
        }
    }

    // A double click on an album tile empties the grid at once and asks for
    // the album's photos.
    page->reset();
    // Fills the grid with the two albums again, whatever the last round left behind, so that row 1
    // is surely "Home".
    page->setItems(listed, false);
    page->loadFinished(true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return grid->visualRect(model->index(1, 0)).isValid(); }));
    // The comparison below is with the whole vector, so requests from the earlier rounds must not
    // be in it.
    operations.clear();
    contenttest::doubleClick(grid->viewport(), grid->visualRect(model->index(1, 0)).center());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !operations.empty(); }));
    // The request carries the album's own id and not the category's, which is what tells a request
    // to open an album from one to reload the album list.
    EXPECT_EQ(operations, (std::vector<Operation>{{TBO_REFRESH, listed[1]}}));
    EXPECT_EQ(model->rowCount(), 0);
}

// ---- contact page ----

class ContactPageTest : public DetailPagesTest
{
protected:
    // Letter headings A, B, a blank (shown as '#'), a '#' (the same
    // heading again, which the list holds once) and a digit, each over a run
    // of contacts.
    void fill()
    {
        // Gives 43 rows. A is row 0 with contacts in 1 to 12, B is row 13 with 14 to 25, the blank
        // is row 26 with 27 to 38, the contact under '#' is row 39, and '7' is row 40 with 41 and
        // 42. So headingRows becomes 0, 13, 26, 40.
        const struct
        {
            char letter;
            int contacts;
        } groups[] = {{'A', 12}, {'B', 12}, {' ', 12}, {'#', 1}, {'7', 2}};
        int row = 0;
        for (const auto& group : groups) {
            items.append(makeId({Device, ContactGroupType, group.letter}));
            // The '#' heading is passed to the page but takes no row, since it equals the blank
            // one already listed. Row numbers and positions in items therefore agree up to row 38
            // and differ by one from there on. The editor tests use only the first rows, where
            // both are the same.
            if (group.letter != '#')
                headingRows.append(row++);
            for (int i = 0; i < group.contacts; ++i, ++row)
                items.append(makeId(
                    {Device, DT_Contact, phone->addContact(std::string(1, group.letter) + std::to_string(i), "Doe")}));
        }
        start();
        page = open<CContactDetailPage>(category(DT_Contact));
        page->setItems(items, false);
        page->loadFinished(true);
    }

    QVector<CKvID> items;
    QVector<int> headingRows;
    CContactDetailPage* page = nullptr;
};

TEST_F(ContactPageTest, TheLetterIndexEnablesHeadedLettersAndScrollsTheirHeadingToTheTop)
{
    fill();
    CIndexSelector* index = page->indexSelector();
    ASSERT_NE(index, nullptr);
    for (char c = 'A'; c <= 'Z'; ++c)
        EXPECT_EQ(index->button(QLatin1Char(c))->isEnabled(), c == 'A' || c == 'B') << c;
    EXPECT_TRUE(index->button(CIndexSelector::OtherLetter)->isEnabled()) << "a blank heading counts as '#'";
    EXPECT_EQ(page->letterOfRow(headingRows[0]), QLatin1Char('A'));
    EXPECT_EQ(page->letterOfRow(headingRows[1]), QLatin1Char('B'));
    EXPECT_EQ(page->letterOfRow(headingRows[2]), QLatin1Char('#'));
    EXPECT_EQ(page->letterOfRow(headingRows[3]), QLatin1Char('7')) << "kept, though no button shows it";
    // The row below a heading is a contact, and only heading rows have a letter.
    EXPECT_TRUE(page->letterOfRow(headingRows[2] + 1).isNull());
    // The 39 items are the contacts alone: 12 + 12 + 12 + 1 + 2.
    EXPECT_EQ(page->statusBar()->text(), QObject::tr("Selected: %1/%2 item(s)%3.").arg(0).arg(39).arg(QString()))
        << "headings are no items";
    // Four of the five headings handed over count here, because the second '#' was merged into the
    // first.
    EXPECT_EQ(page->excludedItemCount(), 4);

    CItemListView* table = page->listView();
    CItemModel* model = page->model();
    ASSERT_TRUE(testsupport::waitUntil([&] { return table->visualRect(model->index(0, 0)).isValid(); }));
    const struct
    {
        QChar letter;
        int row;
    } clicks[] = {
        {QLatin1Char('#'), headingRows[2]}, {QLatin1Char('B'), headingRows[1]}, {QLatin1Char('A'), headingRows[0]}};
    // A heading can reach the top only if enough rows follow to fill the table, and row 26 still
    // has 16 below it. With A clicked last, its check needs a real scroll back up, since row 0 is
    // at the top from the start.
    for (const auto& click : clicks) {
        QTest::mouseClick(index->button(click.letter), Qt::LeftButton);
        EXPECT_EQ(table->visualRect(model->index(click.row, 0)).top(), 0) << click.letter.toLatin1();
        // Exactly one letter may be selected at a time, so each click has to clear the one before
        // it.
        for (char c : {'A', 'B', '#'})
            EXPECT_EQ(index->button(QLatin1Char(c))->isSelected(), QLatin1Char(c) == click.letter);
    }
    const QString sorted = QStringLiteral("my_device_secondary/sort_alphabetically/1/1");
    EXPECT_EQ(program.usageActions().count(sorted), 3);

    // A disabled letter does nothing; a reset disables and clears them all.
    QTest::mouseClick(index->button(QLatin1Char('Q')), Qt::LeftButton);
    // Still three, one for each enabled letter clicked, so the click on Q left no record.
    EXPECT_EQ(program.usageActions().count(sorted), 3);
    page->reset();
    for (char c : {'A', 'B', '#'}) {
        EXPECT_FALSE(index->button(QLatin1Char(c))->isEnabled());
        EXPECT_FALSE(index->button(QLatin1Char(c))->isSelected());
    }
    EXPECT_TRUE(page->letterOfRow(0).isNull());
}

// Whether a widget is gone once the deletions asked for have run.
bool gone(const QPointer<QWidget>& widget)
{
    // Objects given to deleteLater() normally wait for the right event loop to get control, which
    // a test body outside such a loop may never give them. Here the deletions are sent by hand. A
    // pointer that was never set also counts as gone, so callers ask whether their script is done
    // first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return widget.isNull();
}

TEST_F(ContactPageTest, OpeningASecondRowCancelsTheFirstEditorWhichLivesUntilItsLoopEnds)
{
    fill();
    CItemListView* table = page->listView();
    CItemModel* model = page->model();
    COperatorWidget* panel = page->operatorWidget();
    ASSERT_TRUE(testsupport::waitUntil([&] { return table->visualRect(model->index(3, 0)).isValid(); }));
    // On the name, right of the check box.
    const auto press = [&](int row) {
        const QRect name = table->visualRect(model->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(name.left() + 150, name.center().y()));
    };
    // Null unless the panel holds exactly one widget, so a script step waiting on it does not go
    // on while the panel is empty or holds two editors.
    const auto shown = [&] { return panel->count() == 1 ? panel->widget(0) : nullptr; };

    // A heading row opens nothing.
    press(0);
    // The table opens a row only after a delay, so an empty panel right after the press would say
    // nothing. Three times the delay is long enough for an editor to have appeared.
    QTest::qWait(3 * CItemListView::ViewDelayMs);
    EXPECT_EQ(panel->count(), 0);

    // The user presses a second row: the first editor is cancelled and the
    // second row's editor shows; only the saved one refreshes.
    QPointer<QWidget> first, second;
    bool firstWasContactEditor = false;
    // Each step is a condition and an action that runs once the condition holds. The script is
    // needed because an editor runs an event loop of its own, so the following step has to be
    // taken from within that loop and not from the test body.
    testsupport::StepScript byMouse({
        {[] { return true; }, [&] { press(1); }},
        {[&] { return shown() != nullptr; },
         [&] {
             first = shown();
             firstWasContactEditor = qobject_cast<ContactDetailDialog*>(first.data()) != nullptr;
             press(2);
         }},
        {[&] { return shown() && shown() != first.data(); },
         [&] {
             second = shown();
             EXPECT_EQ(dynamic_cast<CFakeDlg*>(second.data())->getID(), items[2]);
             dynamic_cast<CFakeDlgObj*>(second.data())->done(1);
         }},
    });
    // The script is asked first, so deletions are forced only after the last step and not while a
    // step is still waiting on a live editor.
    ASSERT_TRUE(testsupport::waitUntil([&] { return byMouse.done() && gone(first) && gone(second); }));
    EXPECT_TRUE(firstWasContactEditor);
    EXPECT_EQ(operations, (std::vector<Operation>{{TBO_REFRESH, items[2]}})) << "only the saved editor refreshes";
    EXPECT_EQ(table->currentIndex().row(), 2) << "the row chosen last stays current";

    // A row opened while the first editor's loop still runs beneath: the
    // first is cancelled, hidden and kept until its loop has ended.
    operations.clear();
    // Set within the script and checked after it, because the state it describes exists only while
    // both loops are running.
    bool firstAliveWhileSecondShown = false;
    testsupport::StepScript nested({
        {[] { return true; }, [&] { press(3); }},
        {[&] { return shown() != nullptr; },
         [&] {
             first = shown();
             // From the first editor's loop, as a call of its own.
             QTimer::singleShot(0, table, [&] { table->viewItem(model->index(1, 0)); });
         }},
        {[&] { return shown() && shown() != first.data(); },
         [&] {
             second = shown();
             EXPECT_EQ(dynamic_cast<CFakeDlg*>(second.data())->getID(), items[1]);
             // Read before done(1) ends the second editor's loop, while the first one's still runs
             // beneath. A pointer still set means the first editor is not deleted, and not visible
             // means it has left the screen. Deleting it now would destroy an object whose own
             // function has yet to return.
             firstAliveWhileSecondShown = first && !first->isVisible();
             dynamic_cast<CFakeDlgObj*>(second.data())->done(1);
         }},
    });
    ASSERT_TRUE(testsupport::waitUntil([&] { return nested.done() && gone(first) && gone(second); }));
    EXPECT_TRUE(firstAliveWhileSecondShown);
    EXPECT_EQ(operations, (std::vector<Operation>{{TBO_REFRESH, items[1]}}));
    EXPECT_EQ(panel->count(), 0);
    // With the last editor gone the panel hides itself too, and does not stay open empty.
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(ContactPageTest, AnEditorOutlivesItsPageAndTheRowsWaitEnds)
{
    fill();
    CItemListView* table = page->listView();
    CItemModel* model = page->model();
    ASSERT_TRUE(testsupport::waitUntil([&] { return table->visualRect(model->index(1, 0)).isValid(); }));
    QPointer<QWidget> editor;
    // The script deletes the page, after which page, table and model all dangle. This guarded
    // pointer is the only one that may be asked afterwards.
    QPointer<CContactDetailPage> alive(page);
    testsupport::StepScript script({
        {[] { return true; },
         [&] {
             const QRect name = table->visualRect(model->index(1, 0));
             QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(name.left() + 150, name.center().y()));
         }},
        {[&] { return page->operatorWidget()->count() == 1; },
         [&] {
             // Must be taken before the page is deleted, as there is no panel left to ask for it
             // afterwards.
             editor = page->operatorWidget()->widget(0);
             // Runs from inside the editor's loop. If the page deleted the editor along with its
             // other children, the loop would return into a destroyed object, so the editor has to
             // survive until its loop has ended and be deleted only then.
             delete page; // the device page closes the category meanwhile
         }},
    });
    ASSERT_TRUE(testsupport::waitUntil([&] { return script.done() && gone(editor); }));
    EXPECT_FALSE(alive);
    // The editor was cancelled, not saved, so nobody is asked to reload.
    EXPECT_TRUE(operations.empty());
}

TEST_F(DetailPagesTest, EachPageMakesTheEditorOfItsRecords)
{
    const int note = phone->addRecord(DT_Note, {{"A_NAME", "text", "Shopping"}});
    const int contact = phone->addContact("Ada", "Lovelace");
    start();
    // With create set, the id is the category's and the editor is for a new record. Otherwise it
    // is the id of the record to open. A null expectation means the page has no such editor:
    // messages can be read but not created, and voice mails have none.
    struct Case
    {
        CViewDetailPage* page;
        CKvID item;
        bool create;
        const QMetaObject* expected; // null: none
    };
    // These pages are neither built nor shown, because createItemEditor() is called directly and
    // needs no views for the ids used here.
    auto* notes = new CNoteDetailPage(category(DT_Note), &window);
    auto* contacts = new CContactDetailPage(category(DT_Contact), &window);
    auto* messages = new CNeedBackupDetailPage(category(DT_Message), &window);
    auto* voiceMails = new CNeedBackupDetailPage(category(DT_VoiceMail), &window);
    const Case cases[] = {
        {notes, makeId({Device, DT_Note, note}), false, &NoteDetailDialog::staticMetaObject},
        {notes, category(DT_Note), true, &NoteCreateDialog::staticMetaObject},
        {contacts, makeId({Device, DT_Contact, contact}), false, &ContactDetailDialog::staticMetaObject},
        {contacts, category(DT_Contact), true, &ContactCreateDialog::staticMetaObject},
        {messages, makeId({Device, DT_Message, 1}), false, &MessageDetailDialog::staticMetaObject},
        {messages, category(DT_Message), true, nullptr},
        {voiceMails, makeId({Device, DT_VoiceMail, 1}), false, nullptr},
    };
    for (const Case& c : cases) {
        // The editor belongs to the caller, so it is deleted at the end of each round, also when
        // the round is cut short by continue.
        std::unique_ptr<QWidget> editor(c.page->createItemEditor(c.item, c.create));
        SCOPED_TRACE(c.page->metaObject()->className());
        if (!c.expected) {
            EXPECT_EQ(editor, nullptr);
            continue;
        }
        ASSERT_NE(editor, nullptr);
        // Comparing meta objects demands the exact class, where a qobject_cast would also accept a
        // subclass.
        EXPECT_EQ(editor->metaObject(), c.expected);
        if (!c.create) {
            EXPECT_EQ(dynamic_cast<CFakeDlg*>(editor.get())->getID(), c.item);
        }
    }
}

TEST_F(DetailPagesTest, TheBookmarkPageOpensTheFolderOrBookmarkEditor)
{
    const CKvID bookmarks = category(DT_SafariBookmark);
    const int work = phone->addContainer(DT_SafariBookmark, "Work");
    const int docs = phone->addRecord(DT_SafariBookmark,
                                      {{"A_NAME", "text", "Docs"}, {"URL", "text", "https://example.org"}});
    start();
    auto* page = open<CBookMarkDetailPage>(bookmarks);
    // No category page makes this page: its table gets the bookmark tree here.
    auto* tree = new CSafariListModel;
    // The model and root are set before the items arrive, so that the items go into the tree. The
    // rows are then looked up through the view's own model.
    page->listView()->setModel(tree);
    page->listView()->setRootId(bookmarks);
    page->setItems({bookmarks + CKvID(work), bookmarks + CKvID(docs)}, false);
    page->loadFinished(true);
    // The rows on screen, as a user opens them.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return page->listView()->visualRect(page->listView()->model()->index(1, 0)).isValid(); }));
    const struct
    {
        CKvID item;
        int kind;
    } cases[] = {{bookmarks + CKvID(work), 0}, {bookmarks + CKvID(docs), 1}};
    for (const auto& c : cases) {
        std::unique_ptr<QWidget> editor(page->createItemEditor(c.item, false));
        auto* dialog = qobject_cast<BookmarkDetailDialog*>(editor.get());
        ASSERT_NE(dialog, nullptr);
        // An address field exists only for the bookmark. The folder's dialog must return null for
        // it, so callers have to check before using it.
        EXPECT_EQ(dialog->urlEditor() != nullptr, c.kind == 1) << "a folder has a name only";
    }
    // The category itself stands for the table's current row.
    page->listView()->setCurrentIndex(page->model()->index(1, 0));
    // The id names no item here, so the page has to look at the table. Row 1 is current, which is
    // "Docs", the second item handed over.
    std::unique_ptr<QWidget> current(page->createItemEditor(bookmarks, false));
    ASSERT_NE(qobject_cast<BookmarkDetailDialog*>(current.get()), nullptr);
    EXPECT_EQ(qobject_cast<BookmarkDetailDialog*>(current.get())->getID(), bookmarks + CKvID(docs));
    // The same id with create set ignores the current row and gives the editor for a new bookmark.
    std::unique_ptr<QWidget> created(page->createItemEditor(bookmarks, true));
    EXPECT_NE(qobject_cast<BookmarkCreateDialog*>(created.get()), nullptr);
}

// ---- iCloud notice ----

TEST_F(DetailPagesTest, ICloudSyncShowsTheTipWithBackAndRefreshUntilItIsOff)
{
    phone->set("iCloud", "Contacts", "1");
    phone->addContact("Ada", "Lovelace");
    start();
    auto* page = open<CContactDetailPage>(category(DT_Contact));
    // No load has ended yet, so the tip comes from the device's switch alone and does not wait for
    // items.
    EXPECT_EQ(page->pageTab()->currentIndex(), CiCloudSwitchDetailPage::SyncTipPage);
    EXPECT_EQ(shownButtons(page->toolBar()), TBO_HOME | TBO_REFRESH);
    EXPECT_TRUE(page->hasItems()) << "the tip counts as the page's content";
    auto* tip = page->pageTab()->currentWidget()->findChild<CSyncButton*>();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isVisible());
    page->hide();
    page->show();
    // Twice: once for the first show in open() and once for the show after hiding.
    EXPECT_EQ(program.usageActions().count(QStringLiteral("icloud/trigger/21/1")), 2) << "each show records the notice";

    // A load ending meanwhile leaves the tip.
    page->loadFinished(true);
    EXPECT_EQ(page->pageTab()->currentIndex(), CiCloudSwitchDetailPage::SyncTipPage);

    // Refresh: recorded, and the category page is asked to reload.
    operations.clear();
    QTest::mouseClick(tip, Qt::LeftButton);
    EXPECT_EQ(program.usageActions().last(), QStringLiteral("icloud/refresh/1/1"));
    // The target is the id 0 and not the category's own, so a receiver cannot tell from it which
    // category to reload.
    EXPECT_EQ(operations, (std::vector<Operation>{{TBO_REFRESH, CKvID(0)}}));

    // Synchronisation off: the page behaves as its base.
    phone->set("iCloud", "Contacts", "0").writeFacts();
    DevBridge_LoadCategory(category(DT_Contact), CKvID(0)); // where the device reads the switch again
    page->loadFinished(true);
    // The page was given no items, so with the tip gone it falls to the empty notice, and
    // hasItems() no longer has the tip to count.
    EXPECT_EQ(page->pageTab()->currentIndex(), CDetailPage::NoItemPage);
    EXPECT_FALSE(page->hasItems());
}

TEST_F(DetailPagesTest, TheNotesTipHasThreeStepsAndItsOwnThirdPicture)
{
    // A label's pixmap and an image read from a file can differ in format, and QImage counts
    // images of different formats as unequal. Both sides are brought to ARGB32 so that only the
    // pixels matter.
    const auto pictureOf = [](const QLabel* label) {
        return label->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    const QImage notesPicture = QImage(resPath(QStringLiteral("../res/transfer/iCloudTip_turnoff_notes.png")))
                                    .convertToFormat(QImage::Format_ARGB32);
    const QImage contactsPicture = QImage(resPath(QStringLiteral("../res/transfer/iCloudTip_3.png")))
                                       .convertToFormat(QImage::Format_ARGB32);
    // Two missing files would give two equal null images, and every picture check below would then
    // pass without proving anything.
    ASSERT_FALSE(notesPicture.isNull());
    ASSERT_NE(notesPicture, contactsPicture);

    for (bool embedded : {false, true}) {
        SCOPED_TRACE(embedded);
        QWidget holder;
        auto* notes = new CiCloudSwitchTip(QStringLiteral("Note"), embedded);
        holder.setLayout(notes);
        EXPECT_TRUE(notes->isNotesMode());
        // There are four labels even for notes, where the last one holds its number and no text.
        // Code that walks the labels can rely on the same count for both kinds.
        ASSERT_EQ(notes->stepLabels().size(), 4);
        EXPECT_TRUE(notes->stepLabels()[2]->text().endsWith(QObject::tr("Turn off %1").arg(QObject::tr("Note"))));
        EXPECT_EQ(notes->stepLabels()[3]->text(), QStringLiteral("<font color=#3383EE><b>4. </b></font>"))
            << "no fourth step text for notes";
        EXPECT_EQ(pictureOf(notes->step3Picture()), notesPicture);
        // The embedded tip has neither refresh button nor hint, so both pointers are null in that
        // form and have to be checked before use.
        EXPECT_EQ(notes->refreshButton() == nullptr, embedded);
        EXPECT_EQ(notes->hintLabel() == nullptr, embedded);

        // The wizard switches the tip to contacts: the picture only.
        const QString fourth = notes->stepLabels()[3]->text();
        notes->onReset(true);
        EXPECT_EQ(pictureOf(notes->step3Picture()), contactsPicture);
        EXPECT_EQ(notes->stepLabels()[3]->text(), fourth);
        // False brings the notes picture back, so the switch can be made in both directions on the
        // same tip.
        notes->onReset(false);
        EXPECT_EQ(pictureOf(notes->step3Picture()), notesPicture);
    }

    QWidget holder;
    auto* contacts = new CiCloudSwitchTip(QStringLiteral("Contact"), false);
    holder.setLayout(contacts);
    EXPECT_TRUE(contacts->stepLabels()[3]->text().endsWith(QObject::tr("Select \"Keep on My iPhone\"")));
    EXPECT_EQ(pictureOf(contacts->step3Picture()), contactsPicture);
}

TEST_F(DetailPagesTest, AddOnANotesPageRunsTheCreateEditorInThePanel)
{
    phone->addRecord(DT_Note, {{"A_NAME", "text", "Shopping"}});
    start();
    auto* page = open<CNoteDetailPage>(category(DT_Note));
    // 0 stands for a cancelled editor and 1 for a saved one. addNewItem() has to pass this on as
    // its return value.
    for (int result : {0, 1}) {
        QPointer<QWidget> editor;
        // Set up before addNewItem(), because that call returns only when the editor has ended,
        // and it is the script that ends it.
        testsupport::StepScript script({{[&] { return page->operatorWidget()->count() == 1; },
                                         [&] {
                                             editor = page->operatorWidget()->widget(0);
                                             EXPECT_TRUE(qobject_cast<NoteCreateDialog*>(editor.data()));
                                             dynamic_cast<CFakeDlgObj*>(editor.data())->done(result);
                                         }}});
        EXPECT_EQ(page->addNewItem(), result == 1);
        EXPECT_TRUE(script.done());
        EXPECT_TRUE(testsupport::waitUntil([&] { return gone(editor); }));
    }
}

// ---- need-backup page ----

TEST(NeedBackupProgress, PercentIsWidenedAndClamped)
{
    // 300 of 200 would be 150 and is held at 100, and -5 of 100 is held at 0. A total below 1 must
    // not simply be divided by: 0 of 0 gives 0, and 5 of -1 gives 100, not -500. In the last case
    // done times 100 does not fit 64 bits, and the exact value just under 50 is cut to 49.
    const struct
    {
        int64_t done, total;
        int percent;
    } cases[] = {
        {0, 0, 0},
        {50, 200, 25},
        {200, 200, 100},
        {300, 200, 100},
        {-5, 100, 0},
        {5, -1, 100},
        {std::numeric_limits<int64_t>::max() / 2, std::numeric_limits<int64_t>::max(), 49},
    };
    for (const auto& c : cases) {
        TaskProgressRecord record;
        record.reset();
        record.done = c.done;
        record.total = c.total;
        EXPECT_EQ(CNeedBackupDetailPage::percentOf(record), c.percent) << c.done << "/" << c.total;
    }
}

TEST_F(DetailPagesTest, NeedBackupTakesAWrongThenTheRightPasswordAndShowsTheBackupGrow)
{
    // The password makes the page stop and ask before any backup starts. The duration of 1200 ms
    // leaves time to see the backup running and to collect several progress values.
    phone->set("Backup", "Encrypted", "1").set("Backup", "Password", "secret").set("Backup", "DurationMs", "1200");
    phone->addMessageThread("+1 555 0100", {"Hello", "Bye"});
    start();
    auto* page = open<CNeedBackupDetailPage>(category(DT_Message));
    EXPECT_EQ(page->pageTab()->currentIndex(), CNeedBackupDetailPage::PasswordPage);
    // In the mask an operation's bit stands one place lower than in its code, so Refresh is looked
    // up as TBO_REFRESH >> 1. Testing the code itself would read another operation's bit.
    EXPECT_NE(CNeedBackupDetailPage::backupMask() & (TBO_REFRESH >> 1), 0) << "Refresh disabled";
    EXPECT_TRUE(shownButtons(page->toolBar()) & TBO_REFRESH);
    EXPECT_FALSE(page->toolBar()->button(TBO_REFRESH)->isEnabled());
    CPWProtectedContent* panel = page->passwordPanel();
    ASSERT_NE(panel, nullptr);

    QVector<int> percents;
    // Qt calls slots in the order they were connected. The page was built before this, so a slot
    // it connected then has already moved the bar when the value is read here. The page as context
    // ends the connection together with it.
    QObject::connect(CBackupMgr::instance(), &CBackupMgr::backupProgress, page,
                     [&] { percents.append(page->progress()->progressBar()->value()); });
    emit panel->sigTextChanged(QStringLiteral("guess"));
    emit panel->sigDecrypt();
    EXPECT_EQ(page->pageTab()->currentIndex(), CNeedBackupDetailPage::PasswordPage) << "a wrong password stays";
    EXPECT_TRUE(panel->decryptButton()->isEnabled());
    // The password is checked before a job is made, so a wrong one leaves nothing to cancel and
    // the user can try again at once.
    EXPECT_FALSE(CBackupMgr::instance()->hasJob(Device));

    emit panel->sigTextChanged(QStringLiteral("secret"));
    emit panel->sigDecrypt();
    EXPECT_EQ(page->pageTab()->currentIndex(), CNeedBackupDetailPage::BackupPage);
    EXPECT_EQ(program.usageActions().count(QStringLiteral("itunes_backup/decrypt/21/1")), 2)
        << "every Decrypt is recorded";

    // The page turns to the progress as soon as the password is accepted, but the job itself
    // starts later, so its start has to be waited for.
    ASSERT_TRUE(testsupport::waitUntil([&] { return CBackupMgr::instance()->isStarted(Device); }));
    EXPECT_FALSE(page->hasItems()) << "nothing to show while the backup runs";
    // Stands for a load that ends while the backup runs and wants to show the empty notice. The
    // page stack refuses the change even when asked this way.
    page->pageTab()->setCurrentIndex(CDetailPage::NoItemPage, true);
    EXPECT_EQ(page->pageTab()->currentIndex(), CNeedBackupDetailPage::BackupPage) << "the progress stays in front";

    // Counts this one request and not the whole vector, as others may have been recorded as well.
    // Exactly one is wanted, so a second relisting would also fail the test.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return std::count(operations.begin(), operations.end(),
                          Operation{CDetailPage::RelistAfterBackup, category(DT_Message)})
               == 1;
    }));
    // With fewer than three values, the checks for order and growth would say little. Equal
    // neighbours are allowed, since two reports can fall on the same percent.
    ASSERT_GE(percents.size(), 3);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_GT(percents.last(), percents.first()) << "the bar grew";
    EXPECT_LE(percents.last(), 100);
    // The percentage stands between tags in rich text, so for 87 the text has to contain >87%<.
    // The tag signs on both sides keep 7 from matching inside 87.
    EXPECT_TRUE(page->progress()->percentTextLabel()->text().contains(QStringLiteral(">%1%<").arg(percents.last())));
    // Only the first seven characters are compared, which is "Loading" in the untranslated text,
    // so the rest of the line may vary while the backup runs.
    EXPECT_TRUE(page->progress()->descriptionLabel()->text().startsWith(
        QObject::tr("Loading database, please wait...").left(7)));
    // No category page is there to answer the relisting request, so the page ends on the empty
    // notice instead of a list.
    EXPECT_EQ(page->pageTab()->currentIndex(), CDetailPage::NoItemPage) << "listed again by the category page";
}

TEST_F(DetailPagesTest, AFailedBackupShowsTheEmptyNoticeAndOtherDevicesAreIgnored)
{
    // No password is set, so the backup starts by itself. It breaks off at half of its 400 ms,
    // which leaves time to see the progress page first.
    phone->set("Backup", "DurationMs", "400").set("Backup", "FailAtPercent", "50");
    phone->addMessageThread("+1 555 0100", {"Hello"});
    start();
    auto* page = open<CNeedBackupDetailPage>(category(DT_Message));
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return page->pageTab()->currentIndex() == CNeedBackupDetailPage::BackupPage; }));
    // Reports success for a device that is not this page's. If the id were not compared, the page
    // would leave its progress and ask for a relisting while its own backup still runs.
    emit CBackupMgr::instance()->backupFinished(Device + 1, true);
    EXPECT_EQ(page->pageTab()->currentIndex(), CNeedBackupDetailPage::BackupPage);
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->pageTab()->currentIndex() == CDetailPage::NoItemPage; }));
    EXPECT_TRUE(operations.empty()) << "no relisting after a failure";
}

TEST_F(DetailPagesTest, APageHiddenDuringItsBackupCheckIsLeftAlone)
{
    phone->addMessageThread("+1 555 0100", {"Hello"});
    start();
    // Made by hand and not through open(), because the signal spy and the held call have to be in
    // place before the page is shown for the first time.
    auto* page = new CNeedBackupDetailPage(category(DT_Message), &window);
    page->buildPages();
    window.layout()->addWidget(page);
    QSignalSpy busy(page, &CDetailPage::sigSyncStateChg);
    devbridgetest::holdCalls({.function = "DevBridge_CountChildren"});
    bool held = false;
    // Showing the page starts its check, which keeps handling events until the answer is there, so
    // this timer fires inside window.show(). It waits until the call is really held, hides the
    // page, and only then lets the answer through, which fixes the order that the test is about.
    QTimer::singleShot(0, [&] {
        held = devbridgetest::waitForHeldCalls(1, "DevBridge_CountChildren");
        page->hide();
        devbridgetest::releaseCalls("DevBridge_CountChildren");
    });
    window.show();
    // Lifted before the first check, so that a failing ASSERT cannot leave calls held for the
    // tests that follow.
    devbridgetest::resetControls();
    EXPECT_TRUE(held);
    // Both signals have to come even though the page was hidden in between. A missing second one
    // would leave whoever follows the state showing it as busy.
    ASSERT_EQ(busy.count(), 2) << "busy, then no longer";
    EXPECT_EQ(page->pageTab()->currentIndex(), CDetailPage::BlankPage) << "the answer no longer applies";
}

// ---- small parts ----

TEST(SyncWidget, AnnouncesItsStartAndStopFirst)
{
    CSyncWidget busy;
    QVector<bool> announced;
    // The connection is direct, so the values are recorded during start() and stop() and no events
    // need to be processed before comparing.
    QObject::connect(&busy, &CSyncWidget::sigSyncUI, [&](bool on) { announced.append(on); });
    busy.start();
    busy.stop();
    EXPECT_EQ(announced, (QVector<bool>{true, false}));
}

TEST(WhiteBgWidget, PaintsItselfOpaqueWhite)
{
    QWidget holder;
    // A style sheet without a selector also applies to child widgets. The black would show in the
    // picture if the widget left its background to the style.
    holder.setStyleSheet(QStringLiteral("background: black"));
    auto* white = new WhiteBgWidget(&holder);
    white->resize(20, 10);
    // The two pixels checked are opposite corners of the 20 by 10 widget, so white that covers
    // only a part of it is caught.
    const QImage picture = white->grab().toImage();
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(19, 9), QColor(Qt::white));
}

// ---- tree delegate ----

TEST(TreeItemDelegate, RowsAreFixedSizeAndPaintTheirBadge)
{
    QStandardItemModel model;
    // The name is longer than the row is wide, so painting has to cope with text that does not
    // fit, and sizeHint() must not grow with it.
    auto* row = new QStandardItem(QStringLiteral("A very long name of a folder that does not fit"));
    row->setData(true, CTreeItemDelegate::LockedRole);
    model.appendRow(row);
    CTreeItemDelegate delegate;
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 199, 32);
    option.state = QStyle::State_Enabled | QStyle::State_Selected;
    EXPECT_EQ(delegate.sizeHint(option, model.index(0, 0)), QSize(CTreeItemDelegate::RowWidth, 32));
    QImage picture(199, 32, QImage::Format_RGB32);
    // Black is neither the selected nor a usual background colour, so the pixel checked below can
    // get its colour only from paint().
    picture.fill(Qt::black);
    QPainter painter(&picture);
    delegate.paint(&painter, option, model.index(0, 0));
    // The painter has to let go of the image before its pixels are read.
    painter.end();
    // A point near the corner, where the background is expected without text over it.
    EXPECT_EQ(picture.pixelColor(2, 2), QColor(221, 241, 254)) << "the selected background";
}

} // namespace
