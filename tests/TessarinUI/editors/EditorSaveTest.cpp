// The note and bookmark editors against a folder device: what they show,
// when they can save, what reaches the device after a replug, and every
// editor's save with a write that fails in the middle.

#include "EditorFixture.h"

#include "editors/BookmarkDialogs.h"
#include "editors/ContactDialogs.h"
#include "editors/ContactRows.h"
#include "editors/NoteDialogs.h"
#include "editors/RecordAccess.h"
#include "widgets/Edits.h"
#include "widgets/RadioButton.h"
#include "widgets/SyncButton.h"

#include "DevBridgeTestControl.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace editortest;
using testsupport::FixtureAttr;

namespace {

// Copies the recorded calls of one library function, in the order they were made. The record runs
// from the last clearCalls(), so a test clears it right before the step it wants to look at.
std::vector<devbridgetest::Call> callsOf(const std::string& function)
{
    std::vector<devbridgetest::Call> out;
    for (const devbridgetest::Call& call : devbridgetest::calls())
        if (call.function == function)
            out.push_back(call);
    return out;
}

} // namespace

// The subject is the first line that holds more than blanks, without the blanks around it and
// without a limit on its length. A text of blanks only gives an empty subject.
TEST(NoteSubject, TakesTheWholeFirstLine)
{
    struct Case
    {
        const char* name;
        std::wstring text;
        std::wstring subject;
    };
    // Converted through QString so that it is right for either width of wchar_t: one unit where it
    // has 32 bits, a surrogate pair where it has 16.
    const std::wstring smile = QString::fromUtf8("\xF0\x9F\x98\x80").toStdWString();
    for (const Case& c : {
             // Several cases go past ten units on purpose. In the emoji case nine digits come
             // first, so with 16-bit units a cut after ten would split the pair. The last case
             // ends its line with a carriage return, which must go along with the blanks.
             Case{"long line", L"Shopping list for Monday", L"Shopping list for Monday"},
             Case{"words past ten units", L"Review notes of the meeting\nlater", L"Review notes of the meeting"},
             Case{"blank lines first", L"\n\n  Groceries\nmilk", L"Groceries"},
             Case{"blanks only", L"   \n\t ", L""},
             Case{"empty", L"", L""},
             Case{"short", L"Short", L"Short"},
             Case{"emoji", L"123456789" + smile + L"tail\nmore", L"123456789" + smile + L"tail"},
             Case{"blanks before the line end go", L"Milk   \r\nBread", L"Milk"},
         }) {
        EXPECT_EQ(noteSubject(c.text), c.subject) << c.name;
    }
}

TEST(RecordValues, AShortAnswerReadsAsEmptyValues)
{
    // One value stands for an answer with fewer entries than keys were asked for. Reading past its
    // end must give the empty value of each kind, so callers need not check the length.
    const CRecordValues values(std::list<CKvVarValue>{CKvVarValue(L"only")});
    EXPECT_EQ(values.text(0), L"only");
    EXPECT_EQ(values.text(2), L"");
    EXPECT_FALSE(values.flag(1));
    EXPECT_EQ(values.int64(1), nullptr);
    EXPECT_EQ(values.bytes(3).size(), 0u);
}

// Each dialog lives in a block of its own and is gone before the replug, so the reads at the end
// come from the device and not from an open editor.
TEST(NoteEditors, EditAndCreateNotesThatAreOnTheDeviceAfterAReplug)
{
    EditorDevice d;
    const int32_t shopping = d.phone.addRecord(
        DT_Note,
        {{"SUBJECT", "text", "Shopping"}, {"CONTENT", "text", "<div>Milk</div>\n<div>Bread<br>and&nbsp;butter</div>"}});
    const int32_t unclosed = d.phone.addRecord(
        DT_Note, {{"SUBJECT", "text", "Draft"}, {"CONTENT", "text", "<div>Plan</div><div>Call Ann"}});
    d.plugIn();

    {
        NoteDetailDialog dialog(item(DT_Note, shopping), &d.page);
        // Each div gives a line, the br breaks the second one, and the entity becomes a space. The
        // newline between the two divs in the stored body adds no empty line.
        EXPECT_EQ(dialog.editor()->toPlainText(), QStringLiteral("Milk\nBread\nand butter"));
        EXPECT_TRUE(dialog.saveButton()->isEnabled());
        EXPECT_EQ(dialog.saveButton()->text(), QStringLiteral("Save"));
        dialog.editor()->setPlainText(QStringLiteral("  \n\t"));
        EXPECT_FALSE(dialog.saveButton()->isEnabled()) << "blanks only";
        const int result = runDialog(dialog, [&] {
            // The blanks at both ends are part of the test: they are ignored when deciding whether
            // the note can be saved, but stored as typed.
            dialog.editor()->setPlainText(QStringLiteral("  Milk\nEggs  "));
            dialog.saveButton()->click();
        });
        EXPECT_EQ(result, 1);
    }
    {
        // A block the body never closes keeps its text in the editor, so saving loses nothing.
        NoteDetailDialog dialog(item(DT_Note, unclosed), &d.page);
        EXPECT_EQ(dialog.editor()->toPlainText(), QStringLiteral("Plan\nCall Ann"));
        // Cancelling answers 0, the same result a failed save gives.
        EXPECT_EQ(runDialog(dialog, [&] { dialog.cancelButton()->click(); }), 0);
    }
    {
        NoteCreateDialog dialog(category(DT_Note), &d.page);
        EXPECT_TRUE(dialog.editor()->toPlainText().isEmpty()) << "the empty id reads nothing";
        EXPECT_EQ(dialog.saveButton()->text(), QStringLiteral("Create"));
        EXPECT_FALSE(dialog.saveButton()->isEnabled());
        const int result = runDialog(dialog, [&] {
            // Starts with an empty line, so the subject has to come from the second line, while
            // the body keeps the empty line and the indent.
            dialog.editor()->setPlainText(QStringLiteral("\n  Groceries for the weekend\nmilk"));
            dialog.saveButton()->click();
        });
        EXPECT_EQ(result, 1);
    }

    d.replug();
    EXPECT_EQ(readText(item(DT_Note, shopping), L"CONTENT"), L"  Milk\nEggs  ") << "saved untrimmed";
    const CKvID created = findItem(category(DT_Note), L"SUBJECT", L"Groceries for the weekend");
    ASSERT_FALSE(created.isNull());
    EXPECT_EQ(readText(created, L"CONTENT"), L"\n  Groceries for the weekend\nmilk");
    // A body the editor wrote reads back unchanged.
    NoteDetailDialog reopened(created, &d.page);
    // This body holds no tags, so its line breaks and leading blanks must survive the reading that
    // turns markup into lines.
    EXPECT_EQ(reopened.editor()->toPlainText(), QStringLiteral("\n  Groceries for the weekend\nmilk"));
}

TEST(BookmarkEditors, RenameAndCreateBookmarksAndFolders)
{
    EditorDevice d;
    // The 0 puts the record at the top level and the final true makes it a folder, whose key is
    // then the parent of the bookmark below.
    const int32_t folder = d.phone.addRecord(DT_SafariBookmark, {{"A_NAME", "text", "Reading"}}, 0, {}, true);
    const int32_t bookmark = d.phone.addRecord(
        DT_SafariBookmark, {{"A_NAME", "text", "Tessarin"}, {"URL", "text", "https://example.org"}}, folder);
    d.plugIn();
    const CKvID folderId = item(DT_SafariBookmark, folder);
    // The bookmark lies inside the folder, so its id is the folder's id with one more key, which
    // item() cannot build.
    const CKvID bookmarkId = folderId + CKvID(bookmark);

    {
        // The first argument is 0 for a folder and 1 for a bookmark, and it decides whether there
        // is a URL editor at all.
        BookmarkDetailDialog dialog(0, folderId, &d.page);
        EXPECT_EQ(dialog.urlEditor(), nullptr) << "a folder has no URL row";
        EXPECT_EQ(dialog.nameEditor()->toPlainText(), QStringLiteral("Reading"));
        dialog.nameEditor()->setPlainText(QStringLiteral("   "));
        EXPECT_FALSE(dialog.saveButton()->isEnabled());
        const int result = runDialog(dialog, [&] {
            dialog.nameEditor()->setPlainText(QStringLiteral("Later"));
            dialog.saveButton()->click();
        });
        EXPECT_EQ(result, 1);
    }
    {
        BookmarkDetailDialog dialog(1, bookmarkId, &d.page);
        ASSERT_NE(dialog.urlEditor(), nullptr);
        EXPECT_EQ(dialog.urlEditor()->toPlainText(), QStringLiteral("https://example.org"));
        // Valid on the trimmed texts, saved as typed.
        dialog.urlEditor()->clear();
        // With the URL cleared and a name of two blanks nothing is left after trimming, so saving
        // is off. A URL alone turns it on again, and the name is then stored as the two blanks,
        // which the read after the replug expects.
        dialog.nameEditor()->setPlainText(QStringLiteral("  "));
        EXPECT_FALSE(dialog.saveButton()->isEnabled());
        const int result = runDialog(dialog, [&] {
            dialog.urlEditor()->setPlainText(QStringLiteral("https://example.org/new"));
            dialog.saveButton()->click();
        });
        EXPECT_EQ(result, 1);
    }
    {
        BookmarkCreateDialog dialog(folderId, &d.page);
        EXPECT_TRUE(dialog.folderRadio()->isChecked());
        EXPECT_TRUE(dialog.urlEditor()->isHidden());
        EXPECT_FALSE(dialog.createButton()->isEnabled());
        dialog.titleEditor()->setText(QStringLiteral("News"));
        EXPECT_TRUE(dialog.createButton()->isEnabled());
        dialog.bookmarkRadio()->click();
        EXPECT_FALSE(dialog.urlEditor()->isHidden());
        EXPECT_TRUE(dialog.titleEditor()->text().isEmpty()) << "switching the type empties the fields";
        dialog.urlEditor()->setText(QStringLiteral("https://news.example.org"));
        EXPECT_TRUE(dialog.createButton()->isEnabled()) << "a URL alone will do";
        dialog.folderRadio()->click();
        EXPECT_TRUE(dialog.urlEditor()->text().isEmpty());
        EXPECT_FALSE(dialog.createButton()->isEnabled());
        // The switches above have emptied both fields, so everything is entered again, beginning
        // with the type.
        const int result = runDialog(dialog, [&] {
            dialog.bookmarkRadio()->click();
            dialog.titleEditor()->setText(QStringLiteral("News"));
            dialog.urlEditor()->setText(QStringLiteral("https://news.example.org"));
            dialog.createButton()->click();
        });
        EXPECT_EQ(result, 1);
    }
    {
        // Given the category instead of a folder, the dialog creates at the top level; the type is
        // left at its default, a folder.
        BookmarkCreateDialog dialog(category(DT_SafariBookmark), &d.page);
        EXPECT_EQ(runDialog(dialog,
                            [&] {
                                dialog.titleEditor()->setText(QStringLiteral("Recipes"));
                                dialog.createButton()->click();
                            }),
                  1);
    }

    d.replug();
    EXPECT_EQ(readText(folderId, L"A_NAME"), L"Later");
    EXPECT_EQ(readText(bookmarkId, L"A_NAME"), L"  ");
    EXPECT_EQ(readText(bookmarkId, L"URL"), L"https://example.org/new");
    std::list<CKvID> inFolder;
    ASSERT_EQ(DevBridge_GetChildren(folderId, L"", &inFolder, CKvID(0)), 0u);
    // The bookmark from the start and the new one; the new one comes last.
    ASSERT_EQ(inFolder.size(), 2u);
    EXPECT_EQ(readText(folderId + inFolder.back(), L"URL"), L"https://news.example.org");
    const CKvID recipes = findItem(category(DT_SafariBookmark), L"A_NAME", L"Recipes");
    ASSERT_FALSE(recipes.isNull());
    std::list<CKvVarValue> kind;
    ASSERT_EQ(DevBridge_GetAttributes(recipes, {L"A_DATATYPE"}, &kind), 0u);
    // A value of another type gives a null pointer here, so this stops the test before the pointer
    // is read.
    ASSERT_NE(kind.front().int32Ptr(), nullptr);
    EXPECT_EQ(*kind.front().int32Ptr(), DT_ContainerValue) << "created as a folder";
}

TEST(EditorSaves, AFailingWriteIsReportedAndNothingIsCommittedForAnItemNotMade)
{
    EditorDevice d;
    const int32_t note = d.phone.addRecord(DT_Note, {{"SUBJECT", "text", "Old"}, {"CONTENT", "text", "Old body"}});
    const int32_t bookmark = d.phone.addRecord(DT_SafariBookmark,
                                               {{"A_NAME", "text", "Site"}, {"URL", "text", "https://a.example"}});
    const int32_t contact = d.phone.addContact("Ann", "Lee", {"111", "222", "333"});
    d.plugIn();
    const CKvID contactId = item(DT_Contact, contact);
    std::list<CKvID> rows;
    ASSERT_EQ(DevBridge_GetChildren(contactId, L"PHONE_NUMBER", &rows, CKvID(0)), 0u);
    ASSERT_EQ(rows.size(), 3u);
    // A row in the middle has one row written before it and one after it, so the failure falls
    // inside the save and not at its edge.
    const CKvID middleRow = contactId + *std::next(rows.begin());
    constexpr DevBridgeStatus failure = 0x1d0046;

    // One failing save: which library call fails, how the editor is opened and what the user does
    // in it. The dialog is opened through a function so that each case gets a fresh one when its
    // turn comes.
    struct Case
    {
        const char* name;
        devbridgetest::CallMatch fail;
        std::function<std::unique_ptr<CFakeDlg>()> open;
        std::function<void(CFakeDlg&)> edit;
        bool commitsAnyway; // a made item is committed, so no change stays pending
    };
    const auto noteDetail = [&] { return std::make_unique<NoteDetailDialog>(item(DT_Note, note), &d.page); };
    const auto editNote = [](CFakeDlg& dialog) {
        // The function also serves the case of the new note, so the create dialog has to derive
        // from the detail dialog for this cast to hold.
        auto& notes = static_cast<NoteDetailDialog&>(dialog);
        notes.editor()->setPlainText(QStringLiteral("New body"));
        notes.saveButton()->click();
    };
    const auto contactDetail = [&] { return std::make_unique<ContactDetailDialog>(contactId, &d.page); };
    const auto editContact = [](CFakeDlg& dialog) {
        auto& contacts = static_cast<ContactDetailDialog&>(dialog);
        contacts.firstNameEditor()->setText(QStringLiteral("Anna"));
        // Changes each number (111 becomes 1110, 222 becomes 2220), so that each row has something
        // to write. A new contact has no rows, and the loop does nothing.
        for (InfoWidget* row : contacts.phoneRows()->rows())
            row->valueEditor()->setText(row->valueEditor()->text() + QStringLiteral("0"));
        contacts.saveButton()->click();
    };
    const std::vector<Case> cases{
        {"note text", {.function = "DevBridge_SetAttributes", .key = L"CONTENT"}, noteDetail, editNote, true},
        {"note commit", {.function = "DevBridge_Commit"}, noteDetail, editNote, true},
        {"new note",
         {.function = "DevBridge_CreateChild"},
         [&] { return std::make_unique<NoteCreateDialog>(category(DT_Note), &d.page); },
         editNote,
         false},
        {"bookmark name",
         {.function = "DevBridge_SetAttributes", .key = L"A_NAME"},
         [&] { return std::make_unique<BookmarkDetailDialog>(1, item(DT_SafariBookmark, bookmark), &d.page); },
         [](CFakeDlg& dialog) {
             auto& bookmarks = static_cast<BookmarkDetailDialog&>(dialog);
             bookmarks.nameEditor()->setPlainText(QStringLiteral("Renamed"));
             bookmarks.saveButton()->click();
         },
         true},
        {"new bookmark",
         {.function = "DevBridge_CreateChild"},
         [&] { return std::make_unique<BookmarkCreateDialog>(category(DT_SafariBookmark), &d.page); },
         [](CFakeDlg& dialog) {
             auto& bookmarks = static_cast<BookmarkCreateDialog&>(dialog);
             bookmarks.titleEditor()->setText(QStringLiteral("Folder"));
             bookmarks.createButton()->click();
         },
         false},
        {"contact's middle phone row",
         {.function = "DevBridge_SetAttributes", .idPrefix = middleRow},
         contactDetail,
         editContact,
         true},
        {"contact's names",
         {.function = "DevBridge_SetAttributes", .key = L"FIRST_NAME"},
         contactDetail,
         editContact,
         true},
        {"new contact",
         {.function = "DevBridge_CreateChild"},
         [&] { return std::make_unique<ContactCreateDialog>(category(DT_Contact), &d.page); },
         editContact,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened before the record is cleared and the failure is set, so the reads of the opening
        // are neither counted nor hit.
        std::unique_ptr<CFakeDlg> dialog = c.open();
        devbridgetest::clearCalls();
        devbridgetest::failCalls(c.fail, failure);
        // The save is clicked, yet the dialog must end with 0, so the page can tell that the item
        // was not saved.
        EXPECT_EQ(runDialog(*dialog, [&] { c.edit(*dialog); }), 0);
        // Lifted before the checks and the next case, which would otherwise open its editor with
        // the failure still in force.
        devbridgetest::clearFailures();
        EXPECT_EQ(!callsOf("DevBridge_Commit").empty(), c.commitsAnyway);
        if (!c.commitsAnyway) {
            // Nothing was written onto the category in place of the missing item.
            EXPECT_TRUE(callsOf("DevBridge_SetAttributes").empty());
        }
    }

    // The failed creations made nothing, and the failed writes stayed off the device.
    d.replug();
    // One item in each category is what the test put there, so a second one would come from a
    // creation that was reported as failed.
    for (int type : {DT_Note, DT_SafariBookmark, DT_Contact}) {
        std::list<CKvID> items;
        ASSERT_EQ(DevBridge_GetChildren(category(type), L"", &items, CKvID(0)), 0u);
        EXPECT_EQ(items.size(), 1u) << type;
    }
    EXPECT_EQ(readText(item(DT_Note, note), L"CONTENT"), L"Old body");
    EXPECT_EQ(readText(item(DT_SafariBookmark, bookmark), L"A_NAME"), L"Site");
}

TEST(EditorSaves, AContactSaveWhoseEditorWentAwayWritesNothing)
{
    EditorDevice d;
    const int32_t contact = d.phone.addContact("Ann", "Lee", {"111"});
    d.plugIn();
    // No editor answers the questions, and closing it stopped the save.
    CSaveExec exec;
    // Stopped before the save begins, so the save must notice it before its first write.
    exec.cancel();
    devbridgetest::clearCalls();
    // The save runs on a thread of its own, and join() comes before the record is read, so no call
    // can still be under way when the checks run.
    std::thread worker(
        [&] { EXPECT_EQ(exec.save(CContactOperation(item(DT_Contact, contact)), {}, {}), StatusSaveStopped); });
    worker.join();
    EXPECT_TRUE(callsOf("DevBridge_SetAttributes").empty());
    EXPECT_TRUE(callsOf("DevBridge_Commit").empty());
    // The name is read without a replug, so a change that was merely pending would show as well.
    EXPECT_EQ(readText(item(DT_Contact, contact), L"FIRST_NAME"), L"Ann");
}

TEST(EditorReads, TheEmptyIdReadsNothing)
{
    EditorDevice d;
    // The device holds a contact with a phone number, so an empty id taken for a real one would
    // have something to find.
    d.phone.addContact("Ann", "Lee", {"111"});
    d.plugIn();
    std::list<CKvVarValue> values;
    // The call has to fail and also leave the list empty, since an editor that looks only at the
    // values must get nothing.
    EXPECT_NE(DevBridge_GetAttributes(CKvID(), {L"CONTENT"}, &values), 0u);
    EXPECT_TRUE(values.empty());
    std::list<CKvID> children;
    EXPECT_NE(DevBridge_GetChildren(CKvID(), L"PHONE_NUMBER", &children, CKvID(0)), 0u);
    EXPECT_TRUE(children.empty());

    // The same rule seen from the editor: a contact not made yet has no id to read, so its fields
    // and rows start empty and there is nothing to save.
    ContactCreateDialog dialog(category(DT_Contact), &d.page);
    EXPECT_TRUE(dialog.firstNameEditor()->text().isEmpty());
    EXPECT_TRUE(dialog.phoneRows()->rows().empty());
    EXPECT_FALSE(dialog.saveButton()->isEnabled());
    EXPECT_EQ(dialog.saveButton()->text(), QStringLiteral("Create"));
}
