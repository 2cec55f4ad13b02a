// The contact editor against a folder device: rows added, edited and
// removed in one save, row types and labels, the Save button, the picture,
// and a new contact.

#include "DeviceReads.h"
#include "EditorFixture.h"

#include "core/files/DefaultDirDialog.h"
#include "core/tasks/SyncBase.h"
#include "editors/ContactDialogs.h"
#include "editors/ContactRows.h"
#include "widgets/ClickLabels.h"
#include "widgets/Edits.h"
#include "widgets/ElidingComboBox.h"
#include "widgets/IconButton.h"
#include "widgets/SyncButton.h"

#include "DevBridgeTestControl.h"
#include "support/MediaFiles.h"
#include "support/QtWait.h"
#include "support/TestEnv.h"

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace editortest;
namespace fs = std::filesystem;
using testsupport::FixtureAttr;

namespace {

// One row as the tests compare it: the type shown and the value, without the record id. The
// defaulted comparison lets whole vectors be checked at once, so the order of rows on the device
// counts as well as their text.
struct Row
{
    std::wstring type;
    std::wstring value;
    bool operator==(const Row&) const = default;
};

// GoogleTest finds this operator through the argument's namespace and prints a mismatch as, for
// example, home:111 instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Row& row)
{
    return out << QString::fromStdWString(row.type).toStdString() << ":"
               << QString::fromStdWString(row.value).toStdString();
}

// The rows of a kind as the device lists them, read the way the editor reads them.
std::vector<Row> deviceRows(const CKvID& contact, int kind)
{
    std::vector<Row> rows;
    for (const Info& info : CContactOperation(contact).getInfoList(kind))
        rows.push_back({info.type, info.value});
    return rows;
}

// The index is a position in the current list, so it shifts when an earlier row is removed. It
// must be below the number of rows: advancing past the end is undefined and is not caught here.
InfoWidget* rowAt(InfoWidgetLayout* rows, std::size_t index)
{
    auto it = rows->rows().begin();
    std::advance(it, index);
    return *it;
}

// Answers the picture question with one path.
class PictureAnswer : public IFileDialogRunner
{
public:
    // Registers itself as the runner for as long as it lives. The destructor sets none rather than
    // restoring an earlier one, so two of these must not be alive at once.
    explicit PictureAnswer(QString path) : m_path(std::move(path)) { CDefaultDirDialog::instance().setRunner(this); }
    ~PictureAnswer() override { CDefaultDirDialog::instance().setRunner(nullptr); }

    QString openFileName(QWidget*, const QString& caption, const QString&, const QString& filter, QString*,
                         QFileDialog::Options) override
    {
        captions << caption << filter;
        return m_path;
    }
    QStringList openFileNames(QWidget*, const QString&, const QString&, const QString&, QString*,
                              QFileDialog::Options) override
    {
        return {};
    }
    QString existingDirectory(QWidget*, const QString&, const QString&, QFileDialog::Options) override { return {}; }

    QStringList captions;

private:
    QString m_path;
};

// Runs one choice to its end, taking the portrait being enabled again as the sign that loading is
// over, whether or not the picture could be read. A failed ASSERT leaves only this helper; the
// calling test goes on.
void choosePicture(ContactDetailDialog& dialog, const QString& path)
{
    PictureAnswer answer(path);
    dialog.selectHeadPix();
    ASSERT_TRUE(testsupport::waitUntil([&] { return dialog.portrait()->isEnabled(); }));
}

// The format is given explicitly, so a name without a suffix still yields a PNG file. EXPECT is
// used because ASSERT cannot stand in a function that returns a value.
QString writePicture(const QString& name, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 60, 40));
    const QString path = QString::fromStdString(testsupport::makeTempDir("pictures").string()) + "/" + name;
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

} // namespace

// All contacts are stored first, each is then edited and saved in a dialog of its own, and the
// rows are compared only after one replug at the end. A save that disturbed another contact's rows
// would therefore show up too.
TEST(ContactRows, AddedEditedAndRemovedInOneSave)
{
    EditorDevice d;
    struct Case
    {
        const char* name;
        std::vector<std::vector<FixtureAttr>> phones; // as stored
        // Runs while the dialog is executing, just before Save is clicked, so it may also hold
        // checks on what the rows show.
        std::function<void(ContactDetailDialog&)> edit;
        std::vector<Row> expected;
        // Left out of the initialisers below and filled in once the record exists; that is why the
        // storing loop takes its cases by non-const reference.
        int32_t contact = 0;
    };
    const auto home = [](const char* value) {
        return std::vector<FixtureAttr>{{"TYPE", "text", "home"}, {"VALUE", "text", value}};
    };
    const auto labelled = [](const char* type, const char* label, const char* value) {
        return std::vector<FixtureAttr>{{"TYPE", "text", type}, {"LABEL", "text", label}, {"VALUE", "text", value}};
    };
    std::vector<Case> cases{
        {"remove the second of three and add one",
         {home("111"), home("222"), home("333")},
         [](ContactDetailDialog& dialog) {
             // Removing index 1 from 111, 222, 333 leaves 111 and 333, so the added row is at
             // index 2. Type index 1 is work, which gives the expected work:444 at the end.
             rowAt(dialog.phoneRows(), 1)->removeButton()->click();
             dialog.addPhoneNumber();
             rowAt(dialog.phoneRows(), 2)->valueEditor()->setText("444");
             rowAt(dialog.phoneRows(), 2)->typeBox()->setCurrentIndex(1);
         },
         {{L"home", L"111"}, {L"home", L"333"}, {L"work", L"444"}}},
        {"edit value and type in place",
         {home("111"), home("222")},
         [](ContactDetailDialog& dialog) {
             // The blanks around the number are expected back from the device: a value is stored
             // as typed, not trimmed.
             rowAt(dialog.phoneRows(), 0)->valueEditor()->setText(" 112 ");
             rowAt(dialog.phoneRows(), 0)->typeBox()->setCurrentIndex(1);
         },
         {{L"work", L" 112 "}, {L"home", L"222"}}},
        {"an own label is kept, also when shown elided",
         {labelled("other", "mobile", "555"),
          {{"TYPE", "text", "Other"}, {"VALUE", "text", "556"}},
          labelled("OTHER", "Emergency contact of the whole family", "557")},
         [](ContactDetailDialog& dialog) {
             // The type other is matched without regard to case when a label comes with it: both
             // "other" and "OTHER" show their label. "Other" without a label has nothing else to
             // show and appears as its own text.
             EXPECT_EQ(rowAt(dialog.phoneRows(), 0)->typeBox()->currentText(), QStringLiteral("mobile"));
             EXPECT_EQ(rowAt(dialog.phoneRows(), 1)->typeBox()->currentText(), QStringLiteral("Other"));
             CElidingComboBox* ownLabel = rowAt(dialog.phoneRows(), 2)->typeBox();
             EXPECT_EQ(ownLabel->currentText(), QStringLiteral("Emergency contact of the whole family"));
             // The box cuts only what it paints, ending in the ellipsis U+2026, while currentText
             // keeps the whole label. The expected rows hold the full text, so saving must never
             // take the shown one.
             const QString shown = ownLabel->shownText();
             EXPECT_TRUE(shown.startsWith(QStringLiteral("Emerg")) && shown.endsWith(QChar(0x2026)))
                 << shown.toStdString();
         },
         {{L"mobile", L"555"}, {L"Other", L"556"}, {L"Emergency contact of the whole family", L"557"}}},
        {"a capital Home is a label, home chosen is a type",
         {{{"TYPE", "text", "Home"}, {"VALUE", "text", "777"}}, labelled("other", "pager", "778")},
         [](ContactDetailDialog& dialog) {
             // Index 0 is home and index 1 is work, so a count of 3 means the capital Home has an
             // entry of its own instead of being folded into home. Choosing index 0 in the other
             // row replaces its label pager by the plain type.
             EXPECT_EQ(rowAt(dialog.phoneRows(), 0)->typeBox()->count(), 3);
             rowAt(dialog.phoneRows(), 1)->typeBox()->setCurrentIndex(0);
         },
         {{L"Home", L"777"}, {L"home", L"778"}}},
        {"remove every row",
         {home("111"), home("222")},
         [](ContactDetailDialog& dialog) {
             // The same index twice is intended: once 111 is gone, 222 has moved up to position 0.
             rowAt(dialog.phoneRows(), 0)->removeButton()->click();
             rowAt(dialog.phoneRows(), 0)->removeButton()->click();
         },
         {}},
    };
    for (Case& c : cases) {
        c.contact = d.phone.addRecord(DT_Contact, {{"FIRST_NAME", "text", c.name}});
        for (const auto& phone : c.phones)
            d.phone.addRecord(DT_Contact, phone, c.contact, "PHONE_NUMBER");
    }
    // A row that cannot be read while the editor opens: a row added in the
    // editor must not be written over it, nor be lost.
    const int32_t unreadable = d.phone.addContact("Unreadable", "Row", {"901", "902"});
    d.plugIn();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContactDetailDialog dialog(item(DT_Contact, c.contact), &d.page);
        // Must hold before the edit runs, because rowAt does not check its index.
        ASSERT_EQ(dialog.phoneRows()->rows().size(), c.phones.size());
        // The dialog's result is 1 after a save; a cancelled one gives 0, as the Esc test expects.
        EXPECT_EQ(runDialog(dialog,
                            [&] {
                                c.edit(dialog);
                                dialog.saveButton()->click();
                            }),
                  1);
    }
    const CKvID unreadableId = item(DT_Contact, unreadable);
    std::list<CKvID> stored;
    ASSERT_EQ(DevBridge_GetChildren(unreadableId, L"PHONE_NUMBER", &stored, CKvID(0)), 0u);
    {
        // Children are listed by their own part of the id, so the parent is put in front to name
        // the row. The prefix confines the failure to the last stored row; the other one is still
        // read.
        devbridgetest::failCalls({.function = "DevBridge_GetAttributes", .idPrefix = unreadableId + stored.back()},
                                 0x1c0045);
        ContactDetailDialog dialog(unreadableId, &d.page);
        // The rows are read while the dialog is constructed, so the failure is needed only up to
        // here. Left in place, it would also hit the save and the final reading of the rows.
        devbridgetest::clearFailures();
        ASSERT_EQ(dialog.phoneRows()->rows().size(), 1u);
        EXPECT_EQ(runDialog(dialog,
                            [&] {
                                dialog.addPhoneNumber();
                                // Index 1 in the editor, although the device already holds two
                                // rows: the unreadable 902 has no row here. A save that went by
                                // position would write 903 over it.
                                rowAt(dialog.phoneRows(), 1)->valueEditor()->setText("903");
                                dialog.saveButton()->click();
                            }),
                  1);
    }

    // The checks below read the device after it has been unplugged and plugged in again, not the
    // state the dialogs left behind.
    d.replug();
    for (const Case& c : cases)
        EXPECT_EQ(deviceRows(item(DT_Contact, c.contact), PhoneRows), c.expected) << c.name;
    // All three survive in order: 901 untouched, 902 kept although the editor never showed it, and
    // 903 added after both.
    EXPECT_EQ(deviceRows(unreadableId, PhoneRows),
              (std::vector<Row>{{L"home", L"901"}, {L"home", L"902"}, {L"home", L"903"}}));
}

TEST(ContactRows, DeletedRowsAreCountedUntilTheCommit)
{
    EditorDevice d;
    const int32_t contact = d.phone.addContact("Ann", "Lee", {"111", "222", "333"});
    d.plugIn();
    const CContactOperation operation(item(DT_Contact, contact));
    const std::list<Info> rows = operation.getPhoneNumberList();
    ASSERT_EQ(rows.size(), 3u);
    // Deletes 222 but commits nothing, so the two counts differ: with false the deleted row is
    // still included and gives 3, with true it is left out and gives 2.
    ASSERT_EQ(DevBridge_DeleteObject(std::next(rows.begin())->id), 0u);
    EXPECT_EQ(operation.phoneNumberCount(false), 3);
    EXPECT_EQ(operation.phoneNumberCount(true), 2);
    // A contact without a row of the kind counts as zero.
    EXPECT_EQ(operation.emailAddressCount(true), 0);
}

// Steps through a new contact and a loaded one. In the new one Save goes on and off with each
// change: a blank e-mail address leaves it off, a real one turns it on, removing that row turns it
// off again, and a note alone is enough to turn it on.
TEST(ContactEditor, SaveFollowsContent)
{
    EditorDevice d;
    const int32_t contact = d.phone.addContact("", "", {"111"});
    d.plugIn();

    ContactCreateDialog created(category(DT_Contact), &d.page);
    EXPECT_FALSE(created.saveButton()->isEnabled());
    created.addEmailAddress();
    rowAt(created.emailRows(), 0)->valueEditor()->setText("   ");
    EXPECT_FALSE(created.saveButton()->isEnabled()) << "a blank value is no content, nor is its type";
    rowAt(created.emailRows(), 0)->valueEditor()->setText("ann@example.org");
    EXPECT_TRUE(created.saveButton()->isEnabled());
    rowAt(created.emailRows(), 0)->removeButton()->click();
    EXPECT_FALSE(created.saveButton()->isEnabled());
    created.noteEditor()->setPlainText("met at the fair");
    EXPECT_TRUE(created.saveButton()->isEnabled());

    // Rows read from the device do not re-evaluate Save; a name change does.
    ContactDetailDialog loaded(item(DT_Contact, contact), &d.page);
    EXPECT_TRUE(loaded.saveButton()->isEnabled());
    // The contact was stored with empty names and this one number, so clearing it leaves no
    // content at all; Save still stays as it was.
    rowAt(loaded.phoneRows(), 0)->valueEditor()->clear();
    EXPECT_TRUE(loaded.saveButton()->isEnabled());
    // A single blank is a change, so Save is worked out anew, but it is no content. With the names
    // empty and the number cleared nothing is left, and Save goes off.
    loaded.companyEditor()->setText(" ");
    EXPECT_FALSE(loaded.saveButton()->isEnabled());
}

// Esc in a field closes the editor as Cancel does: nothing is written.
TEST(ContactEditor, EscInAFieldCancels)
{
    EditorDevice d;
    const int32_t contact = d.phone.addContact("Ann", "Example", {"111"});
    d.plugIn();
    ContactDetailDialog dialog(item(DT_Contact, contact), &d.page);
    dialog.show();
    const int result = runDialog(dialog, [&] {
        dialog.firstNameEditor()->setFocus();
        dialog.firstNameEditor()->setText(QStringLiteral("Anna"));
        QTest::keyClick(dialog.firstNameEditor(), Qt::Key_Escape);
        // Ends the dialog with a value no normal close gives, so a key that is ignored fails the
        // check on the result instead of leaving the test running forever.
        if (dialog.isRunning())
            dialog.done(-5); // the key did not end it
    });
    EXPECT_EQ(result, 0);
    // The field already held Anna when the key was pressed, so Ann on the device shows that the
    // edit was dropped.
    EXPECT_EQ(editortest::readText(item(DT_Contact, contact), L"FIRST_NAME"), L"Ann");
}

TEST(ContactEditor, APictureIsScaledSavedAndRemoved)
{
    EditorDevice d;
    const int32_t contact = d.phone.addContact("Ann", "Lee");
    d.plugIn();
    const CKvID id = item(DT_Contact, contact);
    // The sizes are chosen so that the scaled results can be told apart: 144 x 96 is halved to 72
    // x 48, and 100 x 50 becomes 72 x 36.
    const QString wide = writePicture("wide.png", QSize(144, 96));
    const QString nameless = writePicture("picture", QSize(100, 50)); // no suffix: decided by content
    const QString broken = QString::fromStdString(testsupport::makeTempDir("broken").string()) + "/broken.jpg";
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }

    {
        ContactDetailDialog dialog(id, &d.page);
        EXPECT_EQ(dialog.imageBytes().size(), 0u);
        choosePicture(dialog, wide);
        ASSERT_GT(dialog.imageBytes().size(), 0u);
        EXPECT_EQ(dialog.portrait()->pixmap(Qt::ReturnByValue).size(), QSize(72, 48));
        // A copy of the scaled bytes, to tell an unchanged picture from a replaced one in the next
        // two choices.
        const CKvID chosen = dialog.imageBytes();
        choosePicture(dialog, broken);
        EXPECT_EQ(dialog.imageBytes(), chosen) << "an unreadable picture changes nothing";
        EXPECT_EQ(dialog.portrait()->pixmap(Qt::ReturnByValue).size(), QSize(72, 48));
        choosePicture(dialog, nameless);
        EXPECT_NE(dialog.imageBytes(), chosen) << "a file without suffix is read by its content";
        EXPECT_EQ(dialog.portrait()->pixmap(Qt::ReturnByValue).size(), QSize(72, 36));
        // Chosen again so that the last choice before Save is the 72 x 48 picture, which the
        // reopened dialog is checked for.
        choosePicture(dialog, wide);
        EXPECT_EQ(runDialog(dialog, [&] { dialog.saveButton()->click(); }), 1);
    }
    // The same two files given straight to the loader: scaling is done there, and an unreadable
    // file comes back as a null image.
    EXPECT_EQ(loadHeadPixImage(nameless).size(), QSize(72, 36));
    EXPECT_TRUE(loadHeadPixImage(broken).isNull());
    d.replug();
    {
        ContactDetailDialog dialog(id, &d.page);
        QImage saved;
        // The stored bytes must decode as a picture of the scaled size, which shows that the 144 x
        // 96 original was not what was saved.
        ASSERT_TRUE(saved.loadFromData(dialog.imageBytes().data(), dialog.imageBytes().size()));
        EXPECT_EQ(saved.size(), QSize(72, 48));
        dialog.removeHeadPix();
        EXPECT_EQ(dialog.imageBytes().size(), 0u);
        // The removal has to reach the device as a change of its own; a save that skipped an empty
        // picture would leave the old one to reappear in the dialog opened below.
        EXPECT_EQ(runDialog(dialog, [&] { dialog.saveButton()->click(); }), 1);
    }
    d.replug();
    ContactDetailDialog dialog(id, &d.page);
    EXPECT_EQ(dialog.imageBytes().size(), 0u) << "an empty picture clears it";
}

// A chosen picture is loaded as a task of the dialog: it counts with the
// program's running work (shut-down waits for it) and still shows when it
// arrives; a dialog closed while its picture loads is not reached by it.
TEST(ContactEditor, AChosenPictureLoadsAsATaskOfTheDialog)
{
    EditorDevice d;
    const int32_t contact = d.phone.addContact("Ann", "Lee");
    d.plugIn();
    const CKvID id = item(DT_Contact, contact);
    const QString wide = writePicture("wide.png", QSize(144, 96));
    const QString large = writePicture("large.png", QSize(4000, 3000));
    // A baseline, since other workers may already be running; the checks below count relative to
    // it.
    const int idle = WorkerThread::liveCount();
    {
        ContactDetailDialog dialog(id, &d.page);
        PictureAnswer answer(wide);
        dialog.selectHeadPix();
        // Checked straight after the call, before the test waits for anything: selectHeadPix
        // returns while the load is still under way.
        EXPECT_TRUE(dialog.isLoadingPicture());
        EXPECT_EQ(WorkerThread::liveCount(), idle + 1) << "loaded outside the task framework";
        ASSERT_TRUE(testsupport::waitUntil([&] { return !dialog.isLoadingPicture(); }));
        EXPECT_TRUE(dialog.portrait()->isEnabled());
        EXPECT_EQ(dialog.portrait()->pixmap(Qt::ReturnByValue).size(), QSize(72, 48));
        EXPECT_GT(dialog.imageBytes().size(), 0u);
    }
    // The worker may live a little longer than the loading flag, so the count is waited for. The
    // second part needs it back at the baseline.
    EXPECT_TRUE(testsupport::waitUntil([&] { return WorkerThread::liveCount() == idle; }));
    {
        // Held by pointer so that the dialog can be destroyed at a chosen moment, in the middle of
        // the load. The 4000 x 3000 picture, 12 million pixels, keeps the load going long enough
        // for that.
        auto dialog = std::make_unique<ContactDetailDialog>(id, &d.page);
        PictureAnswer answer(large);
        dialog->selectHeadPix();
        ASSERT_TRUE(dialog->isLoadingPicture());
        // From here the load has no dialog to deliver to. It must neither touch the destroyed one
        // nor stay in the count of live workers.
        dialog.reset();
    }
    EXPECT_TRUE(testsupport::waitUntil([&] { return WorkerThread::liveCount() == idle; }))
        << "the load of a closed dialog ends";
    ContactDetailDialog reopened(id, &d.page);
    EXPECT_EQ(reopened.imageBytes().size(), 0u) << "nothing was saved";
}

// Starts from a device without contacts, so the one found after the replug must be the one created
// here.
TEST(ContactEditor, CreatesAContactWithItsRows)
{
    EditorDevice d;
    d.plugIn();
    {
        ContactCreateDialog dialog(category(DT_Contact), &d.page);
        EXPECT_EQ(runDialog(dialog,
                            [&] {
                                dialog.firstNameEditor()->setText("Bea");
                                dialog.companyEditor()->setText("Korvane");
                                dialog.addPhoneNumber();
                                rowAt(dialog.phoneRows(), 0)->valueEditor()->setText("+49 30 1234");
                                dialog.addEmailAddress();
                                // Index 1 is work. The phone row above keeps the type it was added
                                // with, and home is expected for it.
                                rowAt(dialog.emailRows(), 0)->typeBox()->setCurrentIndex(1);
                                rowAt(dialog.emailRows(), 0)->valueEditor()->setText("bea@example.org");
                                dialog.noteEditor()->setPlainText("two\nlines");
                                dialog.saveButton()->click();
                            }),
                  1);
    }
    d.replug();
    std::list<CKvID> contacts;
    ASSERT_EQ(DevBridge_GetChildren(category(DT_Contact), L"", &contacts, CKvID(0)), 0u);
    ASSERT_EQ(contacts.size(), 1u);
    // The listing gives the contact's own part of the id only; the category goes in front to make
    // it usable for reading.
    const CKvID id = category(DT_Contact) + contacts.front();
    const ContactBaseInfo info = CContactOperation(id).getBaseInfo();
    EXPECT_EQ(info.firstName, L"Bea");
    EXPECT_EQ(info.company, L"Korvane");
    EXPECT_EQ(info.notes, L"two\nlines");
    EXPECT_EQ(deviceRows(id, PhoneRows), (std::vector<Row>{{L"home", L"+49 30 1234"}}));
    EXPECT_EQ(deviceRows(id, EmailRows), (std::vector<Row>{{L"work", L"bea@example.org"}}));
}

namespace {

// The peak memory of the whole process, which Linux reports in KiB. It never falls, so the
// difference of two readings shows only growth beyond the earlier peak, even if the memory has
// been freed since.
long peakKiB()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The portrait must hold a picture: on an empty one the centre lies outside the image. A single
// pixel is enough because the test picture has one colour throughout.
QRgb portraitCentre(ContactDetailDialog& dialog)
{
    const QImage shown = dialog.portrait()->pixmap(Qt::ReturnByValue).toImage();
    return shown.pixel(shown.width() / 2, shown.height() / 2);
}

} // namespace

// The stored picture is decoded off the GUI thread, scaled: the dialog
// opens with the default picture, then shows the contact's. One beyond the
// pixel limit is never decoded: the default picture stays, the bytes are
// kept as they are (and saved unchanged).
TEST(ContactEditor, AStoredPictureIsDecodedScaledOffTheGuiThreadWithinThePixelLimit)
{
    EditorDevice d;
    QByteArray red;
    {
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(QColor(220, 20, 20));
        QBuffer buffer(&red);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "PNG"));
    }
    const std::string huge = testsupport::blackPng(12000); // 144 megapixels in a few hundred kilobytes
    // Puts the bytes into a file below the contact folder and stores a record whose IMAGE
    // attribute names that file relative to the folder. The bytes are not checked, so text can
    // pose as a picture.
    const auto withPicture = [&](const std::string& first, const std::string& bytes) {
        const std::string file = "files/" + first + ".png";
        testsupport::writeFileBytes(d.phone.categoryFolder(DT_Contact) / file, bytes);
        return d.phone.addRecord(DT_Contact, {{"FIRST_NAME", "text", first}, {"IMAGE", "file", file}});
    };
    const int32_t shown = withPicture("Shown", red.toStdString());
    const int32_t tooLarge = withPicture("Huge", huge);
    const int32_t noPicture = withPicture("Garbled", "no picture at all");
    d.plugIn();

    {
        ContactDetailDialog dialog(item(DT_Contact, shown), &d.page);
        // No event has been processed since the constructor, so the red of the stored picture,
        // 220, must not be there yet.
        EXPECT_NE(qRed(portraitCentre(dialog)), 220) << "decoded while the dialog was built";
        ASSERT_TRUE(testsupport::waitUntil([&] { return !dialog.isReadingStoredPicture(); }));
        // Lets events still pending run before the portrait is examined.
        QCoreApplication::processEvents();
        // The stored picture is 300 x 200 but is shown as a square, unlike a chosen one, which
        // keeps its proportions.
        EXPECT_EQ(dialog.portrait()->pixmap(Qt::ReturnByValue).size(),
                  QSize(ContactDetailDialog::PortraitSize, ContactDetailDialog::PortraitSize));
        EXPECT_EQ(qRed(portraitCentre(dialog)), 220);
    }
    for (const int32_t contact : {tooLarge, noPicture}) {
        // Read before either dialog of this round is built, so whatever their opening adds to the
        // peak is counted.
        const long before = peakKiB();
        // Takes the default picture from a dialog whose own picture has not arrived: the centre is
        // read directly after construction and the dialog is closed at once.
        const QRgb defaultCentre = [&] {
            ContactDetailDialog dialog(item(DT_Contact, shown), &d.page);
            return portraitCentre(dialog);
        }();
        ContactDetailDialog dialog(item(DT_Contact, contact), &d.page);
        ASSERT_TRUE(testsupport::waitUntil([&] { return !dialog.isReadingStoredPicture(); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(portraitCentre(dialog), defaultCentre) << "the default picture stays";
        // Decoded in full, 12000 x 12000 pixels at 4 bytes each would take about 549 MiB, far
        // above the 128 MiB allowed.
        EXPECT_LT(peakKiB() - before, 128 * 1024) << "decoded: " << (peakKiB() - before) / 1024 << " MiB more";
        // The garbled text is 17 bytes long. Bytes that cannot be shown are still held, so that a
        // save can write them back.
        EXPECT_EQ(dialog.imageBytes().size(), contact == tooLarge ? huge.size() : 17u) << "the bytes are kept";
        // Changes something other than the picture, so the save has work to do while the picture
        // should go through untouched.
        dialog.firstNameEditor()->setText("Renamed");
        EXPECT_EQ(runDialog(dialog, [&] { dialog.saveButton()->click(); }), 1);
    }
    d.replug();
    ContactDetailDialog saved(item(DT_Contact, tooLarge), &d.page);
    // Compares every byte, not just the length, after the save and the replug.
    EXPECT_EQ(saved.imageBytes(), CKvID(huge.data(), static_cast<uint32_t>(huge.size()))) << "saved unchanged";
}

// A picture chosen on the PC is read only from a regular file (a FIFO is
// refused at once) and decoded only within the pixel limit.
TEST(ContactEditor, AChosenPictureIsReadOnlyFromARegularFileWithinThePixelLimit)
{
    const fs::path folder = testsupport::makeTempDir("pictures");
    // The suffix makes it look like a picture by name, so only the kind of file can be the reason
    // to refuse it.
    ASSERT_EQ(::mkfifo((folder / "pipe.png").c_str(), 0600), 0);
    testsupport::writeFileBytes(folder / "huge.png", testsupport::blackPng(12000));
    const QString wide = writePicture("wide.png", QSize(144, 96));
    // Run on another thread because opening a FIFO for reading normally blocks until a writer
    // appears; on the test's own thread that would hang the whole run.
    auto loaded = QtConcurrent::run(loadHeadPixImage, QString::fromStdString((folder / "pipe.png").string()));
    const bool answered = testsupport::waitUntil([&] { return loaded.isFinished(); }, 20000);
    // Opening the write end without blocking succeeds only while a reader has the FIFO open or is
    // waiting to; otherwise it fails at once, so the test cannot get stuck here itself. Closing it
    // again gives the reader an end of file.
    if (!answered) // lets a reader stuck in open() go
        if (const int writer = ::open((folder / "pipe.png").c_str(), O_WRONLY | O_NONBLOCK); writer >= 0)
            ::close(writer);
    // Must come after the release above, or it would wait forever for a reader still stuck. The
    // result is read only once the call has ended.
    loaded.waitForFinished();
    EXPECT_TRUE(answered) << "the FIFO was waited for";
    EXPECT_TRUE(loaded.result().isNull());
    const long before = peakKiB();
    // Called directly, as a regular file cannot block like the FIFO. The full picture would need
    // about 549 MiB, so growth below 64 MiB shows that it was turned down before decoding.
    EXPECT_TRUE(loadHeadPixImage(QString::fromStdString((folder / "huge.png").string())).isNull());
    EXPECT_LT(peakKiB() - before, 64 * 1024) << "decoded: " << (peakKiB() - before) / 1024 << " MiB more";
    // An ordinary picture still loads and is scaled, so the two refusals do not come from a loader
    // that refuses everything.
    EXPECT_EQ(loadHeadPixImage(wide).size(), QSize(72, 48));
}
