/*
 * Checks where file dialogs start, which folder they remember and how other threads see that one
 * is open. The kind set before a call chooses the memory: 0 for the source folder and 1 for the
 * destination, both kept in the ini file, and 2 for a folder held only in memory. Most tests use
 * scripted dialogs, which take their replies from answers, note each start folder in startDirs and
 * call whileOpen while a dialog is open. One test types into Qt's own dialog instead, and the last
 * checks the filter text handed to such a dialog.
 */
#include "ProgramFolder.h"
#include "ScriptedFileDialogs.h"
#include "core/files/DefaultDirDialog.h"
#include "core/settings/ConfigFile.h"

#include "support/QtWait.h"
#include "support/TestEnv.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

class DefaultDirDialogTest : public testing::Test
{
protected:
    // The members are initialised before this body runs, so desktop can be used here although it
    // is declared last. Making the folder each time also restores it after the test that removes
    // it.
    DefaultDirDialogTest()
    {
        base = QString::fromStdString(testsupport::makeTempDir("pc").string());
        QDir().mkpath(base + "/Music");
        QDir().mkpath(base + "/Export");
        QDir().mkpath(desktop);
    }

    // Reads the ini file instead of asking the dialogs, so that a folder held only in memory does
    // not pass for a stored one.
    static QString stored(const char* key)
    {
        return CConfigFile::readIni(QStringLiteral("en"), QLatin1String(key), dataFilePath(QStringLiteral("tsdata")));
    }

    ProgramFolder program;
    // One instance serves all tests and keeps its kind and folder from one to the next, so a test
    // that depends on the start folder sets the kind first.
    CDefaultDirDialog& dialogs = CDefaultDirDialog::instance();
    ScriptedFileDialogs scripted;
    QString base;
    const QString desktop = QStandardPaths::standardLocations(QStandardPaths::DesktopLocation).value(0);
};

TEST_F(DefaultDirDialogTest, SourceFolderIsRememberedApartFromDestination)
{
    ASSERT_FALSE(desktop.isEmpty());
    dialogs.setDirKind(0);
    scripted.answers << base + "/Music/a.mp3";
    EXPECT_EQ(dialogs.getOpenFileName(nullptr, "Import", QString(), "*.mp3"), base + "/Music/a.mp3");
    EXPECT_EQ(stored("srcDefaultDir"), base + "/Music");

    dialogs.setDirKind(1);
    // No answer is left in the script, so this dialog and the next one end as cancelled.
    dialogs.getExistingDirectory(nullptr, "To", QString());
    dialogs.setDirKind(0);
    dialogs.getOpenFileNames(nullptr, "Import", QString(), "*");

    // The first dialog has nothing remembered, and the second, of kind 1, must not take over the
    // source folder, so both start on the desktop. The third is of kind 0 again and starts in
    // Music, though it asks for several files and the first asked for one.
    EXPECT_EQ(scripted.startDirs, (QStringList{desktop, desktop, base + "/Music"}));
    EXPECT_EQ(stored("dstDefaultDir"), QString()) << "a cancelled dialog stores nothing";
}

TEST_F(DefaultDirDialogTest, PickedFolderAndFirstOfSeveralFiles)
{
    dialogs.setDirKind(1);
    scripted.answers << base + "/Export";
    dialogs.getExistingDirectory(nullptr, "To", QString());
    EXPECT_EQ(stored("dstDefaultDir"), base + "/Export");

    dialogs.setDirKind(0);
    // One answer holds both files, separated by "|". They lie in different folders to show that
    // the first file decides: Music is stored, not Export.
    scripted.answers << base + "/Music/a.mp3|" + base + "/Export/b.mp3";
    EXPECT_EQ(dialogs.getOpenFileNames(nullptr, "Import", QString(), "*").size(), 2);
    EXPECT_EQ(stored("srcDefaultDir"), base + "/Music");

    dialogs.setDirKind(1);
    // The import in between has changed only the source folder; the destination is still Export.
    EXPECT_EQ(dialogs.startDir(QString()), base + "/Export");
}

TEST_F(DefaultDirDialogTest, KindTwoIsRememberedOnlyForTheRun)
{
    dialogs.setDirKind(2);
    scripted.answers << base + "/Music/photo.jpg";
    dialogs.getOpenFileName(nullptr, "Photo", QString(), "*.jpg");
    EXPECT_EQ(dialogs.lastDir(), base + "/Music");
    dialogs.getOpenFileName(nullptr, "Photo", QString(), "*.jpg");
    EXPECT_EQ(scripted.startDirs.last(), base + "/Music");
    EXPECT_EQ(stored("srcDefaultDir"), QString());
    EXPECT_EQ(stored("dstDefaultDir"), QString());

    // Setting the kind starts afresh even when it is the same kind: the folder remembered for kind
    // 2 is dropped.
    dialogs.setDirKind(2);
    EXPECT_EQ(dialogs.lastDir(), desktop);
}

TEST_F(DefaultDirDialogTest, HintsAndVanishedFolders)
{
    // The folder is never created. The value is written before the kind is set, and lastDir then
    // reports it without looking whether it exists.
    CConfigFile::setValue(QStringLiteral("srcDefaultDir"), base + "/Gone");
    dialogs.setDirKind(0);
    EXPECT_EQ(dialogs.lastDir(), base + "/Gone");
    EXPECT_EQ(dialogs.startDir(base + "/Export"), base + "/Export") << "an existing hint wins";
    EXPECT_EQ(dialogs.lastDir(), base + "/Gone") << "for that dialog only";
    // Unlike lastDir, startDir checks the disk. When it falls back it also replaces the remembered
    // folder, so lastDir names the desktop from here on.
    EXPECT_EQ(dialogs.startDir(QString()), desktop) << "a vanished folder falls back to the desktop";
    EXPECT_EQ(dialogs.lastDir(), desktop);
    // A hint that does not exist counts as no hint.
    EXPECT_EQ(dialogs.startDir(base + "/Nowhere"), desktop);
}

// Without a desktop folder (never made, or removed) dialogs start in the
// home folder, never in a folder that is not there.
TEST_F(DefaultDirDialogTest, WithoutADesktopFolderDialogsStartAtHome)
{
    ASSERT_TRUE(QDir(desktop).removeRecursively());
    dialogs.setDirKind(0);
    EXPECT_EQ(dialogs.startDir(QString()), QDir::homePath());
    dialogs.getOpenFileName(nullptr, "Import", QString(), "*.mp3");
    EXPECT_EQ(scripted.startDirs, QStringList{QDir::homePath()});
    EXPECT_TRUE(QFileInfo(scripted.startDirs.value(0)).isDir());
}

TEST_F(DefaultDirDialogTest, OpenDialogIsSeenFromAnotherThreadOnlyWhileOpen)
{
    EXPECT_FALSE(dialogs.hasOpenDialog());
    std::atomic<bool> seenOpen{false};
    scripted.whileOpen = [&] {
        // The observer is joined inside the callback, so its reading is certain to fall in the
        // time the dialog is open.
        std::thread observer([&] { seenOpen = dialogs.hasOpenDialog(); });
        observer.join();
    };
    dialogs.setDirKind(0);
    dialogs.getOpenFileName(nullptr, "Import", QString(), "*");
    EXPECT_TRUE(seenOpen);
    EXPECT_FALSE(dialogs.hasOpenDialog());

    // A dialog opened from inside another leaves the outer one counted.
    bool nested = false;
    bool openAfterInner = false;
    // The inner dialog runs this callback too, and the flag stops it from opening a third. The
    // inner one has closed when openAfterInner is read, so true means that closing one dialog does
    // not clear the state of the other.
    scripted.whileOpen = [&] {
        if (nested)
            return;
        nested = true;
        dialogs.getExistingDirectory(nullptr, "Inner", QString());
        openAfterInner = dialogs.hasOpenDialog();
    };
    dialogs.getOpenFileName(nullptr, "Outer", QString(), "*");
    EXPECT_TRUE(openAfterInner);
    EXPECT_FALSE(dialogs.hasOpenDialog());
}

// A thread waiting for the dialogs goes on only when the outer of two nested
// dialogs has closed, and at once then.
TEST_F(DefaultDirDialogTest, WaiterGoesOnWhenTheLastDialogCloses)
{
    std::atomic<bool> released{false};
    std::thread waiter;
    bool nested = false;
    // Starts as true so that the test fails if the check inside the callback is never reached.
    bool releasedWhileOpen = true;
    // Runs twice. The outer dialog's run skips the first branch and opens the inner dialog, whose
    // run then starts the waiter.
    scripted.whileOpen = [&] {
        if (nested) {
            waiter = std::thread([&] {
                dialogs.waitUntilAllClosed();
                released = true;
            });
            // The inner dialog may close only once the waiter is really waiting. Otherwise the
            // inner close could pass before the wait began and the test would prove nothing.
            ASSERT_TRUE(testsupport::waitUntil([&] { return dialogs.waitingThreads() == 1; }));
            return;
        }
        nested = true;
        dialogs.getExistingDirectory(nullptr, "Inner", QString());
        // The inner close must not wake the waiter: given time to go on, it stays.
        releasedWhileOpen = testsupport::waitUntil([&] { return released.load(); }, 300);
    };
    dialogs.getOpenFileName(nullptr, "Outer", QString(), "*");
    EXPECT_FALSE(releasedWhileOpen);
    EXPECT_TRUE(testsupport::waitUntil([&] { return released.load(); }));
    waiter.join();
    EXPECT_EQ(dialogs.waitingThreads(), 0);

    // With no dialog open the wait returns at once.
    dialogs.waitUntilAllClosed();
}

// Qt's own dialog, its names typed as a person types them: every name
// typed in quotes is a file chosen, in the order typed, also those its
// filter hides; names picked with the mouse are the files chosen too.
TEST_F(DefaultDirDialogTest, NamesTypedInQtsDialogAreTheFilesChosen)
{
    const QStringList names{"Song MP3 1.mp3", "Song MP3 2.mp3", "Song MP3 3.mp3",
                            "Song WMA.wma",   "Song FLAC.flac", "Song OGG.ogg"};
    for (const QString& name : names)
        testsupport::writeFileBytes((base + "/Music/" + name).toStdString(), "song");
    // Without a runner the real Qt dialog opens and blocks the caller, so the answers have to come
    // from a timer.
    dialogs.setRunner(nullptr);
    dialogs.setDirKind(2);
    // Must follow setDirKind, which would drop the remembered folder.
    dialogs.rememberDir(base + "/Music");

    // Answers the dialog once its list shows the folder's files.
    const auto answer = [](std::function<void(QFileDialog&)> act) {
        // Posted before the dialog opens, the timer fires in the dialog's own event loop. By then
        // the call to answer has returned, which is why act is captured by value.
        QTimer::singleShot(0, [act] {
            QFileDialog* dialog = nullptr;
            ASSERT_TRUE(testsupport::waitUntil([&] {
                dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                auto* list = dialog ? dialog->findChild<QAbstractItemView*>(QStringLiteral("listView")) : nullptr;
                // The folder is read in the background, so the list fills late. Of the six files
                // the filter shows four: three MP3 and one WMA.
                return list && list->model()->rowCount(list->rootIndex()) == 4;
            }));
            act(*dialog);
        });
    };
    const QString filter = QStringLiteral("Music(*.mp3;*.wma)");
    struct Case
    {
        const char* typed;
        QStringList chosen;
    };
    const QStringList all = [&] {
        QStringList paths;
        for (const QString& name : names)
            paths << base + "/Music/" + name;
        return paths;
    }();
    // The first case names all six files, two of them hidden by the filter. The second repeats the
    // OGG file and leaves the last quote open: the repeat is dropped and the unfinished name still
    // counts, giving OGG, MP3 2, FLAC. The third has no quotes, so its blank belongs to the name
    // of a single file.
    for (const Case& c :
         {Case{"\"Song MP3 1.mp3\" \"Song MP3 2.mp3\" \"Song MP3 3.mp3\" \"Song WMA.wma\" "
               "\"Song FLAC.flac\" \"Song OGG.ogg\"",
               all},
          Case{"\"Song OGG.ogg\" \"Song MP3 2.mp3\" \"Song OGG.ogg\" \"Song FLAC.flac", {all[5], all[1], all[4]}},
          Case{"Song FLAC.flac", {all[4]}}}) {
        SCOPED_TRACE(c.typed);
        answer([&c](QFileDialog& dialog) {
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setFocus();
            QTest::keyClicks(name, QString::fromUtf8(c.typed));
            QTest::keyClick(name, Qt::Key_Return);
        });
        EXPECT_EQ(dialogs.getOpenFileNames(nullptr, "Import", QString(), filter), c.chosen);
    }

    // Picked with the mouse: the list's selection.
    answer([](QFileDialog& dialog) {
        auto* list = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
        list->setFocus();
        list->selectAll();
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_NE(buttons, nullptr);
        buttons->button(QDialogButtonBox::Open)->click();
    });
    const QStringList picked = dialogs.getOpenFileNames(nullptr, "Import", QString(), filter);
    // Compared as sets because the order of a selection does not matter here. Only the four files
    // the filter shows can be selected.
    EXPECT_EQ(QSet<QString>(picked.begin(), picked.end()), QSet<QString>({all[0], all[1], all[2], all[3]}));
}

struct FilterCase
{
    const char* name;
    const char* filter;
    const char* shown; // as Qt's dialogs get it
    QStringList modelPatterns; // what the dialog then lists by
};

// GoogleTest finds this function by argument lookup when it prints a parameter; without it the
// struct would appear as raw bytes.
void PrintTo(const FilterCase& c, std::ostream* out)
{
    *out << c.filter;
}

class QtDialogFilter : public ::testing::TestWithParam<FilterCase>
{
};

// The program writes the patterns of an entry with ";"; Qt's dialogs split
// them at blanks only and would list no file at all.
TEST_P(QtDialogFilter, PatternsReachQtsDialogOneByOne)
{
    const FilterCase& c = GetParam();
    EXPECT_EQ(qtDialogFilter(QString::fromUtf8(c.filter)), QString::fromUtf8(c.shown));

    QFileDialog dialog;
    // Only the dialog drawn by Qt itself is sure to have the file system model looked up below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(qtDialogFilter(QString::fromUtf8(c.filter)));
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->nameFilters(), c.modelPatterns);
}

// Inside the parentheses each ";" becomes a blank, and the blank left by a trailing one yields no
// pattern. The ";;" between entries must stay, as Qt splits entries there; the model lists by the
// first entry, here *.mp3. Text without parentheses is passed on unchanged and acts as one
// pattern.
INSTANTIATE_TEST_SUITE_P(
    Filters, QtDialogFilter,
    ::testing::Values(
        FilterCase{"SemicolonsWithinAnEntry", "All(*.jpg;*.png;)", "All(*.jpg *.png )", {"*.jpg", "*.png"}},
        FilterCase{"BlanksAlready", "Images (*.png *.jpg)", "Images (*.png *.jpg)", {"*.png", "*.jpg"}},
        FilterCase{"TwoEntries", "Music(*.mp3);;Video(*.mp4;*.mov)", "Music(*.mp3);;Video(*.mp4 *.mov)", {"*.mp3"}},
        FilterCase{"NoParentheses", "*.txt;*.csv", "*.txt;*.csv", {"*.txt;*.csv"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
