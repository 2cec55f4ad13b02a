// The editors as a person meets them in the program: the main window opened
// by main's start-up with the build's style sheet, images and catalogues,
// the demo device of ./build.sh run, and each editor opened over the page
// of its category the way a detail page opens it (added to the page stack,
// run with exec()). Edits and new items are on the device folder after it
// has been unplugged and plugged in again. Offscreen in English and German,
// and on Xvfb with the xcb platform.

#include "ShownProgram.h"

#include "content/models/ItemModel.h"
#include "content/models/ItemRoles.h"
#include "content/pages/DetailPage.h"
#include "content/views/ItemListView.h"
#include "content/views/ItemToolBar.h"
#include "content/views/ToolBarOp.h"
#include "core/controller/ContactGroups.h"
#include "core/controller/DataCategory.h"
#include "core/controller/UIController.h"
#include "core/files/DefaultDirDialog.h"
#include "core/settings/UiLanguage.h"
#include "core/text/DisplayText.h"
#include "device/CategoryTypePage.h"
#include "device/DevCategory.h"
#include "device/DevMgrPage.h"
#include "device/SwitchBar.h"
#include "editors/ContactRows.h"
#include "editors/Editors.h"
#include "widgets/ClickLabels.h"
#include "widgets/Edits.h"
#include "widgets/IconButton.h"
#include "widgets/RadioButton.h"
#include "widgets/SyncButton.h"

#include "DataType.h"
#include "DevBridge.h"
#include "DeviceReads.h"
#include "support/MediaFiles.h"
#include "support/PopupAnswerer.h"
#include "support/QtWait.h"
#include "support/TestEnv.h"

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <sstream>
#include <utility>
#include <vector>

using editortest::findItem;
using editortest::readText;
using looktest::ShownProgram;

namespace {

// Answers the portrait question with one picture.
class PictureAnswer : public IFileDialogRunner
{
public:
    // The runner is registered for as long as this object lives, so the answer has to stay in
    // scope until the editor has asked its question. The destructor clears the runner again, which
    // keeps one test's picture out of the next one.
    explicit PictureAnswer(QString path) : m_path(std::move(path)) { CDefaultDirDialog::instance().setRunner(this); }
    ~PictureAnswer() override { CDefaultDirDialog::instance().setRunner(nullptr); }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&, QString*,
                         QFileDialog::Options) override
    {
        // The path is given whatever parent, caption or filter is passed, and the selected-filter
        // pointer is left untouched.
        return m_path;
    }
    QStringList openFileNames(QWidget*, const QString&, const QString&, const QString&, QString*,
                              QFileDialog::Options) override
    {
        // The question for several files and the one for a directory get empty answers, so only
        // the single-file question yields a path.
        return {};
    }
    QString existingDirectory(QWidget*, const QString&, const QString&, QFileDialog::Options) override { return {}; }

private:
    QString m_path;
};

} // namespace

// Holds the running program, its demo device and the category page shown for it. The parameter is
// the language number handed to ShownProgram. The page pointer is good only until the next replug,
// while ids stay usable across it, so tests keep ids and ask for the page through categories each
// time.
class EditorLook : public ::testing::TestWithParam<int>
{
protected:
    // The demo device is added before the program opens, and the grid is asked for only once the
    // device is ready. A failed assertion here makes googletest skip the test body, so the tests
    // can use categories without checking it.
    void SetUp() override
    {
        program = std::make_unique<ShownProgram>(GetParam());
        deviceFolder = program->addDemoDevice();
        program->open();
        ASSERT_TRUE(program->waitForDevice());
        categories = program->showGrid();
        ASSERT_NE(categories, nullptr);
    }

    // An id is a path, and adding a type to the device's id gives the id of that category; adding
    // an item's key to that gives the item.
    CKvID categoryId(int type) const { return categories->getID() + CKvID(type); }

    // Opens dialog as a detail page does: on the page stack, shown, run by exec().
    int run(int type, CFakeDlg* dialog, const std::function<void()>& actions)
    {
        // What the device page does on a click on the category.
        emit categories->grid()->sigShowType(type);
        // The category is shown first, so the dialog is stacked over the page it belongs to.
        CCategoryDetailPage* stack = categories->detailPage();
        stack->addTab(dialog);
        stack->setCurrentWidget(dialog, true);
        // The timer fires only once exec() runs its loop, because nothing before that returns to
        // the event loop. Capturing by reference is fine because this function stays in exec()
        // until the dialog ends. The actions therefore have to finish by closing the dialog, by a
        // click on save or cancel for example.
        QTimer::singleShot(0, dialog, [&] {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
            QCoreApplication::processEvents();
            actions();
        });
        const int result = dialog->exec();
        // The dialog was added last, so the last tab is the one to take away; actions must not
        // leave another tab behind it.
        stack->removeTab(stack->count() - 1);
        return result;
    }

    void snapshot(const QString& name)
    {
        // Rows shown a moment ago are painted on the X server too.
        QTest::qWait(200);
        program->save(program->picture(), name);
    }

    // Unplugs the demo device and plugs it in again; what is on it now was saved.
    void replug()
    {
        // The number is read while the device is still there, as both waits below ask the
        // controller about this device by number.
        const int device = categories->getID().toInt();
        // The content view tells that its device went.
        testsupport::PopupAnswerer notice;
        setConnected(false);
        // The loss has to be noticed before the device comes back. If the file were switched to 0
        // and at once to 1 again, the program might see no change, and the tests would read values
        // that never went through a reconnect.
        ASSERT_TRUE(testsupport::waitUntil([&] { return CUIController::instance()->isDevOffline(device); }));
        setConnected(true);
        ASSERT_TRUE(program->waitForDevice());
        ASSERT_TRUE(testsupport::waitUntil([&] { return !CUIController::instance()->isDevOffline(device); }));
        // The page is fetched anew after the reconnect, and the pointer held before it must not be
        // used any more.
        categories = program->showGrid();
        ASSERT_NE(categories, nullptr);
    }

    // Changes the connection by rewriting the device's ini file. Where the file has no Connected
    // line, the first call with false adds "Connected=0" below "[State]", and the following call
    // with true finds that text and turns it into "Connected=1". Calls are expected to alternate,
    // since the search is for the opposite state.
    void setConnected(bool connected)
    {
        const std::filesystem::path ini = deviceFolder / "device.ini";
        std::ifstream in(ini);
        std::stringstream text;
        // The whole text is read into memory first, because opening the same file for writing
        // below empties it.
        text << in.rdbuf();
        std::string facts = text.str();
        const std::string from = connected ? "Connected=0" : "Connected=1";
        const std::size_t at = facts.find(from);
        if (at == std::string::npos) {
            const std::size_t state = facts.find("[State]");
            ASSERT_NE(state, std::string::npos);
            // "[State]" has seven characters, so the new text goes right behind the bracket. Its
            // leading newline starts a line of its own, and the line end that followed the bracket
            // now closes it.
            facts.insert(state + 7, std::string("\nConnected=") + (connected ? "1" : "0"));
        } else {
            facts.replace(at, from.size(), connected ? "Connected=1" : "Connected=0");
        }
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before a caller starts waiting for the program to notice.
        std::ofstream(ini, std::ios::trunc) << facts;
    }

    std::unique_ptr<ShownProgram> program;
    std::filesystem::path deviceFolder;
    CCategoryPage* categories = nullptr;
};

// Saves a changed contact and a new one through the editors, then reads both from the device after
// a replug. The ids found at the start are used again at the end.
TEST_P(EditorLook, ContactEditorEditsAndCreates)
{
    const CKvID contacts = categoryId(DT_Contact);
    // The contact with the longest e-mail address, which is stored longer
    // than any field of the editor shows.
    CKvID first;
    CKvID longestMail;
    std::size_t longest = 0;
    for (const CKvID& id : categories->detailPage()->itemsOf(contacts)) {
        // The list of the category can hold entries of other types, which have no addresses to
        // compare.
        if (typeOfId(id) != DT_Contact)
            continue;
        for (const Info& mail : CContactOperation(id).getEmailAddressList())
            if (first.isNull() || mail.value.size() > longest) {
                // The first address found is taken even if it is empty, since first is still null
                // then. After that only a strictly longer one replaces it, so the earlier of two
                // equally long addresses stays.
                first = id;
                longestMail = mail.id;
                longest = mail.value.size();
            }
    }
    ASSERT_FALSE(first.isNull());
    // The 54 characters are written straight through the library, so the length does not depend on
    // what the demo data holds.
    ASSERT_EQ(
        DevBridge_SetAttribute(longestMail, L"VALUE",
                               CKvVarValue(std::wstring(L"bookbinding.workshop.orders@correspondence.example.org"))),
        0u);
    // Committed before the editor opens, so the long address is stored on its own account and not
    // as part of the editor's save.
    ASSERT_EQ(DevBridge_Commit(first), 0u);
    const QString picture = QString::fromStdString(testsupport::makeTempDir("portrait").string()) + "/face.png";
    {
        QImage face(160, 160, QImage::Format_RGB32);
        face.fill(QColor(250, 200, 120));
        ASSERT_TRUE(face.save(picture));
    }

    auto* editor = new ContactDetailDialog(first, categories->detailPage());
    const int edited = run(DT_Contact, editor, [&] {
        // Lives until the end of the actions and so covers the question that selectHeadPix() asks
        // on the next line.
        PictureAnswer answer(picture);
        editor->selectHeadPix();
        // An enabled portrait is the sign that the picked picture has been taken in. Saving
        // earlier could leave it out, and the image check after the replug would fail.
        ASSERT_TRUE(testsupport::waitUntil([&] { return editor->portrait()->isEnabled(); }));
        // Stored addresses longer than their field show from their first letter.
        ASSERT_FALSE(editor->emailRows()->rows().empty());
        for (InfoWidget* row : editor->emailRows()->rows()) {
            const QLineEdit* value = row->valueEditor();
            // A text that fits would show its start wherever the cursor stood, so the cursor check
            // means something only for a text wider than its field. This holds for each row, so
            // the chosen contact may not have a short address beside the long one.
            EXPECT_GT(value->fontMetrics().horizontalAdvance(value->text()), value->contentsRect().width())
                << value->text().toStdString() << " fits its field: nothing to scroll";
            EXPECT_EQ(value->cursorPosition(), 0) << value->text().toStdString();
        }
        editor->companyEditor()->setText(QStringLiteral("Korvane Ltd"));
        // The new row is appended, so the last row is the one to fill in. The same order is
        // expected on the device, where the number is looked for at the back of the list.
        editor->addPhoneNumber();
        (*std::prev(editor->phoneRows()->rows().end()))->valueEditor()->setText(QStringLiteral("+49 30 555 0199"));
        snapshot(QStringLiteral("contact-editor"));
        // Every text of the editor is shown whole.
        EXPECT_TRUE(looktest::textFits(editor->saveButton()));
        EXPECT_TRUE(looktest::textFits(editor->cancelButton()));
        EXPECT_TRUE(editor->saveButton()->isEnabled());
        editor->saveButton()->click();
    });
    // exec() answers 1 after a save that worked.
    EXPECT_EQ(edited, 1);

    auto* creator = new ContactCreateDialog(contacts, categories->detailPage());
    const int created = run(DT_Contact, creator, [&] {
        creator->firstNameEditor()->setText(QStringLiteral("Zelda"));
        creator->lastNameEditor()->setText(QStringLiteral("Quist"));
        // The new contact gets this one address, which is why the check after the replug looks at
        // the front of its address list.
        creator->addEmailAddress();
        (*creator->emailRows()->rows().begin())->valueEditor()->setText(QStringLiteral("zelda@example.org"));
        snapshot(QStringLiteral("contact-create"));
        EXPECT_TRUE(looktest::textFits(creator->saveButton()));
        creator->saveButton()->click();
    });
    EXPECT_EQ(created, 1);

    replug();
    EXPECT_EQ(readText(first, L"COMPANY_NAME"), L"Korvane Ltd");
    const std::list<Info> phones = CContactOperation(first).getPhoneNumberList();
    ASSERT_FALSE(phones.empty());
    EXPECT_EQ(phones.back().value, L"+49 30 555 0199");
    // Only the presence of a picture is checked, not its bytes or its look.
    EXPECT_GT(CContactOperation(first).getBaseInfo().image.size(), 0u);
    // The creator does not hand out the id of what it made, so the contact is searched for by its
    // first name.
    const CKvID zelda = findItem(contacts, L"FIRST_NAME", L"Zelda");
    ASSERT_FALSE(zelda.isNull());
    EXPECT_EQ(CContactOperation(zelda).getEmailAddressList().front().value, L"zelda@example.org");
}

// Contacts whose stored pictures the editor shows as the program runs it:
// one decoded and scaled off the GUI thread, one too large to decode (144
// megapixels in a few hundred kilobytes), which keeps the default picture.
TEST_P(EditorLook, ContactEditorShowsTheStoredPictureOrTheDefaultOne)
{
    const CKvID contacts = categoryId(DT_Contact);
    std::vector<CKvID> people;
    for (const CKvID& id : categories->detailPage()->itemsOf(contacts))
        if (typeOfId(id) == DT_Contact)
            people.push_back(id);
    // Each picture goes to a contact of its own, so the second editor cannot show anything left
    // from the first.
    ASSERT_GE(people.size(), 2u);
    QByteArray face;
    {
        // One flat colour in a lossless format keeps its exact value through decoding and scaling,
        // which allows the comparison of a single pixel below.
        QImage picture(300, 300, QImage::Format_RGB32);
        picture.fill(QColor(60, 140, 220));
        QBuffer buffer(&face);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "PNG"));
    }
    // 12000 by 12000 pixels make the 144 megapixels.
    const std::string huge = testsupport::blackPng(12000);
    // The order matters: the loop below uses the index to pick the screenshot name and to expect
    // the blue picture for entry 0 only. CKvID serves here as a plain holder of bytes, which is
    // how the library takes an image value.
    const std::pair<CKvID, CKvID> stored[] = {
        {people[0], CKvID(face.constData(), static_cast<uint32_t>(face.size()))},
        {people[1], CKvID(huge.data(), static_cast<uint32_t>(huge.size()))},
    };
    for (const auto& [person, bytes] : stored) {
        ASSERT_EQ(DevBridge_SetAttributes(person, {L"IMAGE"}, {CKvVarValue(bytes)}), 0u);
        ASSERT_EQ(DevBridge_Commit(person), 0u);
    }
    const QString shots[] = {QStringLiteral("contact-editor-stored-picture"),
                             QStringLiteral("contact-editor-picture-too-large")};
    for (std::size_t i = 0; i < 2; ++i) {
        auto* editor = new ContactDetailDialog(stored[i].first, categories->detailPage());
        run(DT_Contact, editor, [&] {
            // The flag has to fall in both cases, also for the picture that is refused; otherwise
            // the wait runs out and the assertion fails.
            ASSERT_TRUE(testsupport::waitUntil([&] { return !editor->isReadingStoredPicture(); }));
            QCoreApplication::processEvents();
            const QImage shown = editor->portrait()->pixmap(Qt::ReturnByValue).toImage();
            const QColor centre = shown.pixelColor(shown.width() / 2, shown.height() / 2);
            // Compares two truths: for entry 0 the centre must be the stored colour, for entry 1
            // it must be something else. That the other picture is the default one is left to the
            // screenshot.
            EXPECT_EQ(centre == QColor(60, 140, 220), i == 0) << centre.name().toStdString();
            // Holds for the refused picture too: not being able to show it must not change what
            // the editor keeps for it.
            EXPECT_EQ(editor->imageBytes(), stored[i].second) << "the stored bytes are kept";
            snapshot(shots[i]);
            editor->cancelButton()->click();
        });
    }
}

TEST_P(EditorLook, MessageThreadReads)
{
    const CKvID messages = categoryId(DT_Message);
    // The messages page loads the device's backup of them first, off the GUI thread.
    // A std::future, whose hand-over of the result the thread sanitizer sees.
    std::future<DevBridgeStatus> backup = std::async(
        std::launch::async, [messages] { return DevBridge_LoadCategory(messages, CKvID(4711)); });
    // Asks with a wait of zero, so the GUI thread is not blocked by the load; get() below is
    // called only once the result is there.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return backup.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 60000));
    ASSERT_EQ(backup.get(), 0u);
    std::list<CKvID> threads;
    ASSERT_EQ(DevBridge_GetChildren(messages, L"", &threads, CKvID(0)), 0u);
    ASSERT_FALSE(threads.empty());
    // The longest thread, so that the list scrolls.
    CKvID thread;
    // Starts below zero so that even a thread without messages is taken at first; the assertion
    // after the loop then tells apart "no thread" from "only empty threads". Of equally long
    // threads the first one stays.
    int most = -1;
    for (const CKvID& child : threads) {
        int count = 0;
        DevBridge_CountChildren(messages + child, L"MESSAGE", &count);
        if (count > most) {
            most = count;
            // The children come as ids relative to their parent, so the category's id is put in
            // front.
            thread = messages + child;
        }
    }
    ASSERT_GT(most, 0);

    auto* view = new MessageDetailDialog(thread, categories->detailPage());
    run(DT_Message, view, [&] {
        // The view scrolls to the end after it has been opened. A maximum of 0 means there is
        // nothing to scroll, and that counts as being at the end.
        ASSERT_TRUE(testsupport::waitUntil([&] {
            QScrollBar* bar = view->view()->verticalScrollBar();
            return bar->maximum() == 0 || bar->value() == bar->maximum();
        }));
        snapshot(QStringLiteral("message-view"));
        EXPECT_EQ(view->model()->rowCount(), most);
        EXPECT_FALSE(view->nameLabel()->text().isEmpty());
        // The last message is shown whole at the bottom.
        const QModelIndex last = view->model()->index(most - 1, 0);
        // The full rectangle of the row must lie inside the viewport, so a last message cut off at
        // the edge fails.
        EXPECT_TRUE(view->view()->viewport()->rect().contains(view->view()->visualRect(last)));
        // Nothing is saved in this dialog, so cancelling is the way out and the result of run() is
        // not looked at.
        view->cancel();
    });
}

TEST_P(EditorLook, NotesAndBookmarksEditAndCreate)
{
    const CKvID notes = categoryId(DT_Note);
    const QVector<CKvID> listed = categories->detailPage()->itemsOf(notes);
    ASSERT_FALSE(listed.isEmpty());
    const CKvID note = listed.front();

    auto* noteEditor = new NoteDetailDialog(note, categories->detailPage());
    EXPECT_EQ(run(DT_Note, noteEditor,
                  [&] {
                      EXPECT_FALSE(noteEditor->editor()->toPlainText().isEmpty());
                      // Appending keeps the stored text, so the save carries the old body together
                      // with the new line.
                      noteEditor->editor()->appendPlainText(QStringLiteral("Added on the PC"));
                      snapshot(QStringLiteral("note-editor"));
                      noteEditor->saveButton()->click();
                  }),
              1);
    // Read back before the device is unplugged. The same text after the replug shows that the save
    // was committed and not just pending.
    const std::wstring editedText = readText(note, L"CONTENT");
    auto* noteCreator = new NoteCreateDialog(notes, categories->detailPage());
    EXPECT_EQ(run(DT_Note, noteCreator,
                  [&] {
                      // The first line becomes the note's subject, and "Packing list" is what the
                      // note is found by later.
                      noteCreator->editor()->setPlainText(QStringLiteral("Packing list\nboots, map"));
                      noteCreator->saveButton()->click();
                  }),
              1);

    const CKvID bookmarks = categoryId(DT_SafariBookmark);
    std::list<CKvID> marks;
    ASSERT_EQ(DevBridge_GetChildren(bookmarks, L"", &marks, CKvID(0)), 0u);
    ASSERT_FALSE(marks.empty());
    CKvID bookmark;
    // Looks for the first entry with an address. A folder has none and reads as empty or as a
    // failed read, so both are passed over. Only the top level is searched.
    for (const CKvID& child : marks)
        if (readText(bookmarks + child, L"URL") != L"" && readText(bookmarks + child, L"URL") != L"<failed>") {
            bookmark = bookmarks + child;
            break;
        }
    ASSERT_FALSE(bookmark.isNull());
    // The 1 opens the entry as a bookmark, with a row for its URL.
    auto* bookmarkEditor = new BookmarkDetailDialog(1, bookmark, categories->detailPage());
    EXPECT_EQ(run(DT_SafariBookmark, bookmarkEditor,
                  [&] {
                      bookmarkEditor->nameEditor()->setPlainText(QStringLiteral("Renamed on the PC"));
                      snapshot(QStringLiteral("bookmark-editor"));
                      bookmarkEditor->saveButton()->click();
                  }),
              1);
    auto* bookmarkCreator = new BookmarkCreateDialog(bookmarks, categories->detailPage());
    EXPECT_EQ(run(DT_SafariBookmark, bookmarkCreator,
                  [&] {
                      // The type is chosen before the texts are typed, because switching it
                      // empties the fields.
                      bookmarkCreator->bookmarkRadio()->click();
                      bookmarkCreator->titleEditor()->setText(QStringLiteral("Tessarin"));
                      bookmarkCreator->urlEditor()->setText(QStringLiteral("https://tessarin.example.org"));
                      snapshot(QStringLiteral("bookmark-create"));
                      EXPECT_TRUE(looktest::textFits(bookmarkCreator->createButton()));
                      bookmarkCreator->createButton()->click();
                  }),
              1);

    replug();
    EXPECT_EQ(readText(note, L"CONTENT"), editedText);
    // Without this the comparison above would also hold if the edit had never reached the note.
    EXPECT_NE(editedText.find(L"Added on the PC"), std::wstring::npos);
    EXPECT_FALSE(findItem(notes, L"SUBJECT", L"Packing list").isNull());
    EXPECT_EQ(readText(bookmark, L"A_NAME"), L"Renamed on the PC");
    const CKvID created = findItem(bookmarks, L"A_NAME", L"Tessarin");
    ASSERT_FALSE(created.isNull());
    EXPECT_EQ(readText(created, L"URL"), L"https://tessarin.example.org");
}

// A note made on the PC shows the day it was made as both its dates; a note
// changed on the PC shows the day of the change as its Date Modified and
// keeps its Date Created.
TEST_P(EditorLook, NotesShowWhenTheyWereMadeAndChanged)
{
    const CKvID notes = categoryId(DT_Note);
    const QVector<CKvID> listed = categories->detailPage()->itemsOf(notes);
    ASSERT_FALSE(listed.isEmpty());
    const CKvID edited = listed.front();
    const int device = notes.toInt();
    // Together with the second reading after both saves this brackets the times the editors may
    // store. Both are whole seconds, so the limits themselves are allowed.
    const qint64 before = QDateTime::currentSecsSinceEpoch();

    auto* noteEditor = new NoteDetailDialog(edited, categories->detailPage());
    EXPECT_EQ(run(DT_Note, noteEditor,
                  [&] {
                      noteEditor->editor()->appendPlainText(QStringLiteral("Changed today"));
                      noteEditor->saveButton()->click();
                  }),
              1);
    auto* noteCreator = new NoteCreateDialog(notes, categories->detailPage());
    EXPECT_EQ(run(DT_Note, noteCreator,
                  [&] {
                      noteCreator->editor()->setPlainText(QStringLiteral("Made today\nwith two lines"));
                      noteCreator->saveButton()->click();
                  }),
              1);
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    const CKvID made = findItem(notes, L"SUBJECT", L"Made today");
    ASSERT_FALSE(made.isNull());

    // The notes page as a person refreshes it.
    emit categories->grid()->sigShowType(DT_Note);
    CCategoryDetailPage* detail = categories->detailPage();
    CDetailPage* page = detail->currentPage();
    ASSERT_EQ(detail->shownType(), DT_Note);
    CIconButton* refresh = page->toolBar()->button(TBO_REFRESH);
    ASSERT_NE(refresh, nullptr);
    // Clicks the button itself, so the page reloads by the same path as for a user.
    QTest::mouseClick(refresh, Qt::LeftButton);
    CItemModel* model = page->model();
    ASSERT_NE(model, nullptr);
    // The row is looked up by id each time, as a reload can move it. The answer is -1 while the
    // note is not listed.
    const auto rowOf = [&](const CKvID& id) {
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data(ItemIdRole).value<CKvID>() == id)
                return row;
        return -1;
    };
    // An idle page alone does not show that the new note has arrived, so both rows have to be
    // there as well.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !detail->isBusy() && rowOf(made) >= 0 && rowOf(edited) >= 0; }));
    // Finds a column by its translated title, which works in each language and does not depend on
    // the order of the columns.
    const auto columnNamed = [&](const QString& name) {
        for (int column = 0; column < model->columnCount(); ++column)
            if (model->headerData(column, Qt::Horizontal).toString() == name)
                return column;
        return -1;
    };
    const int createdColumn = columnNamed(QObject::tr("Date Created"));
    const int modifiedColumn = columnNamed(QObject::tr("Date Modified"));
    ASSERT_GE(createdColumn, 0);
    ASSERT_GE(modifiedColumn, 0);
    // Two dates, because midnight can fall between the saves: with one reading at 23:59:59 and the
    // other at 00:00:01 either day is right.
    const QStringList today{dateText(device, before), dateText(device, after)};
    CItemListView* table = page->listView();
    ASSERT_NE(table, nullptr);
    // Takes the text the list view shows for the cell, so the formatting is tested along with the
    // stored time.
    const auto shown = [&](const CKvID& id, int column) {
        return table->displayText(id, model->index(rowOf(id), column));
    };
    EXPECT_TRUE(today.contains(shown(made, createdColumn))) << shown(made, createdColumn).toStdString();
    EXPECT_TRUE(today.contains(shown(made, modifiedColumn))) << shown(made, modifiedColumn).toStdString();
    EXPECT_TRUE(today.contains(shown(edited, modifiedColumn))) << shown(edited, modifiedColumn).toStdString();
    // Relies on the demo note having been created on an earlier day than the test runs.
    EXPECT_FALSE(today.contains(shown(edited, createdColumn))) << shown(edited, createdColumn).toStdString();
    snapshot(QStringLiteral("notes-dated"));

    // The times are the device's: they stay after the device was plugged in again.
    replug();
    // Answers the stored seconds, or -1 when the attribute is missing or not a 64-bit number; -1
    // lies before the bracket and so fails the checks in the loop.
    const auto stored = [](const CKvID& id, const wchar_t* key) {
        std::list<std::wstring> keys{key};
        std::list<CKvVarValue> values;
        EXPECT_EQ(DevBridge_GetAttributes(id, keys, &values), 0u);
        const int64_t* time = values.empty() ? nullptr : values.front().int64Ptr();
        return time ? qint64(*time) : qint64(-1);
    };
    // The creation date of the edited note is not in this list, since it must lie before the test
    // began and is checked on its own below.
    for (const auto& [id, key] :
         {std::pair{made, L"DATE_CREATED"}, std::pair{made, L"DATE_MODIFIED"}, std::pair{edited, L"DATE_MODIFIED"}}) {
        const qint64 time = stored(id, key);
        EXPECT_GE(time, before) << QString::fromWCharArray(key).toStdString();
        EXPECT_LE(time, after) << QString::fromWCharArray(key).toStdString();
    }
    EXPECT_LT(stored(edited, L"DATE_CREATED"), before);
}

// The values are language numbers, and languageCode() turns each into the suffix of the test's
// name, so a failure tells its language.
INSTANTIATE_TEST_SUITE_P(Languages, EditorLook, ::testing::Values(0, 2),
                         [](const auto& info) { return languageCode(info.param).toStdString(); });
