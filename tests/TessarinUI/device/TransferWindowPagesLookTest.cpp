// The pages and questions of the category transfer windows as a person meets
// them in the program (main's start-up, style sheet, images, catalogues, the
// demo devices), in English, Japanese and German: each is a window of its own
// over the main window, at least the size its content asks for, with every
// text and button whole and inside it. One test for each way to a page, so
// that each has its own time limit; a picture of each page
// ("transfer-page-<case>-<language>-<platform>.png").
// Offscreen, and on Xvfb with the xcb platform.

#include "ScriptedFileDialogs.h"
#include "ShownProgram.h"

#include "content/models/ItemModel.h"
#include "content/models/ItemRoles.h"
#include "content/pages/DetailPage.h"
#include "content/pages/DetailPageBars.h"
#include "content/views/ItemToolBar.h"
#include "content/views/ToolBarOp.h"
#include "core/controller/DataCategory.h"
#include "core/controller/UIController.h"
#include "core/device/DeviceGateway.h"
#include "core/files/DefaultDirDialog.h"
#include "core/settings/ConfigFile.h"
#include "core/text/DisplayText.h"
#include "core/text/TransferTexts.h"
#include "device/CategoryDetailPage.h"
#include "device/CategoryTypeBtn.h"
#include "device/CategoryTypePage.h"
#include "device/DevCategory.h"
#include "shell/MainWin.h"
#include "transfer/FailedFilesDialog.h"
#include "transfer/TransPages.h"
#include "transfer/TransforWizard.h"
#include "widgets/IconButton.h"
#include "widgets/Progress.h"
#include "widgets/SyncButton.h"

#include "DevBridgeTestControl.h"

#include "support/DeviceFixture.h"
#include "support/MediaFiles.h"
#include "support/MenuAnswer.h"
#include "support/Pointer.h"
#include "support/PopupAnswerer.h"
#include "support/QtWait.h"
#include "support/RefusingFolder.h"
#include "support/StepScript.h"
#include "support/TestEnv.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

using looktest::ShownProgram;
using testsupport::PopupAnswer;

namespace {

QString qpath(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// A window a person can read: its own window over the main window, as large
// as its content asks, every shown text and button whole and inside it.
void expectReadable(QWidget* window, const QWidget* main, const std::string& what)
{
    SCOPED_TRACE(what);
    ASSERT_TRUE(window->isWindow()) << "drawn inside the page";
    const QSize wanted = window->layout() ? window->layout()->totalMinimumSize() : window->minimumSizeHint();
    EXPECT_GE(window->width(), std::max(wanted.width(), 300));
    EXPECT_GE(window->height(), std::max(wanted.height(), 100));
    EXPECT_TRUE(main->frameGeometry().contains(window->geometry().center())) << "over the main window";
    const QRect inside = window->rect();
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(window) || button->text().isEmpty())
            continue;
        EXPECT_TRUE(looktest::textFits(button)) << button->text().toStdString();
        EXPECT_TRUE(inside.contains(QRect(button->mapTo(window, QPoint(0, 0)), button->size())))
            << button->text().toStdString();
    }
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        // The popups' title bar ("Tessarin") has a fixed height of its own.
        if (!label->isVisibleTo(window) || label->text().isEmpty() || label->objectName() == "PopupWindowTitle")
            continue;
        const QRect place(label->mapTo(window, QPoint(0, 0)), label->size());
        EXPECT_TRUE(inside.contains(place)) << label->text().toStdString();
        const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        EXPECT_GE(label->height(), needed) << "cut: " << label->text().toStdString();
        if (!label->wordWrap()) {
            EXPECT_GE(label->width(), label->minimumSizeHint().width()) << "cut: " << label->text().toStdString();
        }
    }
}

class TransferWindowPages : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        const ShownProgram::DemoDevices devices = program.openWithDemoDevices();
        ASSERT_FALSE(devices.phone.empty());
        phone = devices.phone;
        tablet = devices.tablet;
        categories = program.showGridOf(1);
        ASSERT_NE(categories, nullptr);
        detail = categories->detailPage();
        pc = testsupport::makeTempDir("pc");
        // Popups are answered from here on, not while the program starts.
        popups.emplace(PopupAnswer::press(QStringLiteral("OkButton")));
        popups->passOver([](QWidget* w) { return qobject_cast<CTransforWizard*>(w) != nullptr; });
    }

    void TearDown() override { devbridgetest::resetControls(); }

    // The category's page, opened from the grid as a person does.
    CDetailPage* open(int tile, int type)
    {
        if (categories->currentIndex() == 1)
            press(detail->currentPage(), TBO_HOME);
        looktest::openFromGrid(categories, tile, type);
        EXPECT_EQ(detail->shownType(), type);
        CDetailPage* page = detail->currentPage();
        EXPECT_TRUE(testsupport::waitUntil([&] { return !detail->isBusy() && page->model()->rowCount() > 0; }));
        return page;
    }

    void checkFirst(CDetailPage* page, int count)
    {
        for (int row = 0, checked = 0; checked < count && row < page->model()->rowCount(); ++row) {
            const CKvID id = page->model()->index(row, 0).data(ItemIdRole).value<CKvID>();
            if (id.size() > 8) {
                page->model()->setCheckState(id, 2, true);
                ++checked;
            }
        }
    }

    void press(CDetailPage* page, int code)
    {
        CIconButton* button = page->toolBar()->button(code);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    CTransforWizard* window() const { return detail->findChild<CTransforWizard*>(); }

    // Looks at a window once it is shown on the screen and saves its
    // picture. A copy may still change the progress texts while events are
    // handled, so the layouts those changes asked for are settled right
    // before the check.
    void look(QWidget* shown, const QString& name)
    {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(shown)) << name.toStdString();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        expectReadable(shown, &program.window(), name.toStdString());
        program.save(program.picture(), QStringLiteral("transfer-page-") + name);
    }

    // The next popup is looked at, then answered with the button.
    void lookAtPopup(const QString& name, const QString& button)
    {
        popups->answerNext(PopupAnswer::run([this, name, button](QWidget* popup) {
            look(popup, name);
            PopupAnswer::press(button).apply(popup);
        }));
    }

    // A step of a script: once the window shows the page, look at it, then answer it.
    testsupport::StepScript::Step atPage(int kind, const QString& name, std::function<void(CTransforWizard&)> answer)
    {
        // The progress page once the copy runs (the step then runs inside its loop).
        return {[this, kind] {
                    CTransforWizard* shown = window();
                    return shown && shown->isVisible() && shown->pageKind() == kind
                           && (kind != CTransforWizard::ProgressPage
                               || (shown->isCopying()
                                   && !shown->progressWidget()->bar()->descriptionLabel()->text().isEmpty()));
                },
                [this, name, answer] {
                    look(window(), name);
                    answer(*window());
                }};
    }

    // A press answered by one popup, which is looked at and answered with OK.
    void pressAndLookAtPopup(CDetailPage* page, int code, const QString& name)
    {
        lookAtPopup(name, QStringLiteral("OkButton"));
        const int answered = popups->count();
        press(page, code);
        expectEnded();
        EXPECT_EQ(popups->count(), answered + 1) << "one popup";
    }

    void runScript(std::vector<testsupport::StepScript::Step> steps)
    {
        script = std::make_unique<testsupport::StepScript>(std::move(steps));
    }

    // The window is gone, the page idle and every step of the script ran.
    void expectEnded()
    {
        ASSERT_TRUE(testsupport::waitUntil([&] { return !window() && !detail->isBusy(); }, 60000));
        EXPECT_TRUE(!script || script->done()) << "a page was not reached";
    }

    // Imports the PC files into the songs of page as a person does, converting
    // what needs it (a look at that question as "transfer-page-<picture>"):
    // the page's result bar once it names failed files, or null.
    CDetailPageTipBar* importNamingFailures(CDetailPage* page, const std::vector<fs::path>& files,
                                            const QString& picture)
    {
        QStringList chosen;
        for (const fs::path& file : files)
            chosen << qpath(file);
        dialogs.answers = QStringList{chosen.join(QLatin1Char('|'))};
        runScript(
            {atPage(CTransforWizard::TranscodePage, picture, [](CTransforWizard& w) { clickLater(w.leftButton()); })});
        press(page, TBO_PC_TO_DEVICE);
        expectEnded();
        CDetailPageTipBar* tips = page->tipBar();
        if (!testsupport::waitUntil([&] { return tips->isVisible(); })) {
            ADD_FAILURE() << "no result bar";
            return nullptr;
        }
        if (!(tips->mask() & CDetailPageTipBar::FilesFailed)) {
            ADD_FAILURE() << "no file named: " << tips->tipText().toStdString();
            return nullptr;
        }
        return tips;
    }

    // The items a page lists (rows of categories and headers left out).
    static std::set<CKvID> itemsOf(CDetailPage* page)
    {
        std::set<CKvID> ids;
        if (!page || !page->model()) // between a refresh's old model and its new one
            return ids;
        for (int row = 0; row < page->model()->rowCount(); ++row) {
            const CKvID id = page->model()->index(row, 0).data(ItemIdRole).value<CKvID>();
            if (id.isItem())
                ids.insert(id);
        }
        return ids;
    }

    // The songs the phone stores, and whether one is still being written.
    fs::path songFolder() const { return phone / testsupport::DeviceFixture::typeFolder(DT_MusicAllSong) / "files"; }
    std::set<fs::path> songFiles() const
    {
        std::set<fs::path> files;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(songFolder(), error))
            if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
                files.insert(entry.path());
        return files;
    }
    // The bytes of the largest song being written; -1 when none is.
    std::intmax_t partialSongBytes() const
    {
        std::intmax_t largest = -1;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(songFolder(), error))
            if (entry.path().filename().string().rfind(".part-", 0) == 0)
                largest = std::max<std::intmax_t>(largest, static_cast<std::intmax_t>(entry.file_size(error)));
        return largest;
    }

    // A click that opens a waiting loop, from a loop of its own.
    static void clickLater(QAbstractButton* button)
    {
        QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
    }

    // The window's transcoding question answered with a key, pressed where
    // the keyboard's focus is, from a loop of its own; a question the key
    // leaves fails the test and is answered with the button.
    static void answerWithKey(CTransforWizard& window, Qt::Key key, QAbstractButton* button)
    {
        QTimer::singleShot(0, [key] {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr) << "no widget takes the keys";
            QTest::keyClick(focus, key);
        });
        const QPointer<CTransforWizard> shown(&window);
        const auto asked = [shown] { return shown && shown->pageKind() == CTransforWizard::TranscodePage; };
        testsupport::whenReady(
            &window, [asked] { return !asked(); },
            [asked, button = QPointer<QAbstractButton>(button)] {
                if (asked() && button)
                    clickLater(button);
            },
            20000);
    }

    // The rows of the Details dialog, "type|name|reason", that the link of
    // the page's result bar opens; the dialog is looked at, then closed.
    QStringList followDetails(CDetailPage* page, const QString& name)
    {
        QStringList rows;
        popups->answerNext(PopupAnswer::run([&](QWidget* popup) {
            if (auto* dialog = qobject_cast<CFailedFilesDialog*>(popup)) {
                look(dialog, name);
                for (int i = 0; i < dialog->fileList()->topLevelItemCount(); ++i) {
                    const QTreeWidgetItem* row = dialog->fileList()->topLevelItem(i);
                    rows << QStringList{row->text(0), row->text(1), row->text(2)}.join(QLatin1Char('|'));
                }
            }
            PopupAnswer::press(QStringLiteral("OkButton")).apply(popup);
        }));
        // A click on the link where the bar draws it.
        if (QLabel* links = detailsLinkOf(page->tipBar()))
            testsupport::clickAt(links, testsupport::linkPlace(links, QStringLiteral("Detail")));
        return rows;
    }

    // The label of the bar that holds its "Details" link.
    static QLabel* detailsLinkOf(CDetailPageTipBar* bar)
    {
        for (QLabel* label : bar->findChildren<QLabel*>())
            if (label->isVisibleTo(bar) && label->text().contains(QStringLiteral("href=\"Detail\"")))
                return label;
        ADD_FAILURE() << "no Details link: " << bar->tipText().toStdString();
        return nullptr;
    }

    // The files "Details" on the page's result bar lists, each as
    // "name|reason", after a look at its dialog ("transfer-page-<picture>").
    QStringList detailsListed(CDetailPage* page, const QString& picture)
    {
        QStringList listed;
        for (const QString& row : followDetails(page, picture))
            listed << row.section(QLatin1Char('|'), 1);
        return listed;
    }

    // The Music page of a device, its grid shown first.
    CDetailPage* musicOf(int device)
    {
        categories = program.showGridOf(device);
        if (!categories) {
            ADD_FAILURE() << "no grid of device " << device;
            return nullptr;
        }
        detail = categories->detailPage();
        return open(CT_Audio, DT_Music);
    }

    ShownProgram program{GetParam()};
    fs::path phone, tablet, pc;
    CCategoryPage* categories = nullptr;
    CCategoryDetailPage* detail = nullptr;
    ScriptedFileDialogs dialogs;
    std::optional<testsupport::PopupAnswerer> popups;
    std::unique_ptr<testsupport::StepScript> script;
};

TEST_P(TransferWindowPages, NothingSelected)
{
    pressAndLookAtPopup(open(CT_Picture, DT_Photo), TBO_DEVICE_TO_PC, QStringLiteral("nothing-selected"));
}

TEST_P(TransferWindowPages, ExportProgress)
{
    CDetailPage* photos = open(CT_Picture, DT_Photo);
    checkFirst(photos, 3);
    dialogs.answers = QStringList{qpath(pc)};
    devbridgetest::pauseTransfersAfter(1);
    runScript({atPage(CTransforWizard::ProgressPage, QStringLiteral("export-progress"),
                      [](CTransforWizard&) { devbridgetest::resumeTransfers(); })});
    press(photos, TBO_DEVICE_TO_PC);
    expectEnded();
}

TEST_P(TransferWindowPages, CopyProgress)
{
    CDetailPage* songs = open(CT_Audio, DT_Music);
    checkFirst(songs, 2);
    devbridgetest::pauseTransfersAfter(1);
    runScript({atPage(CTransforWizard::ProgressPage, QStringLiteral("copy-progress"),
                      [](CTransforWizard&) { devbridgetest::resumeTransfers(); })});
    testsupport::MenuAnswer toTablet(QStringLiteral("Demo iPad"));
    QTest::mousePress(songs->toolBar()->button(TBO_DEVICE_TO_DEVICE), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return toTablet.answered() && script->done(); }, 60000))
        << "menu " << toTablet.answered() << ": " << toTablet.entries().join(QLatin1Char('|')).toStdString();
    expectEnded();
}

TEST_P(TransferWindowPages, NothingToImport)
{
    testsupport::writeFileBytes(pc / "readme.txt", "text");
    CDetailPage* movies = open(CT_Video, DT_Movies);
    dialogs.answers = QStringList{qpath(pc / "readme.txt")};
    pressAndLookAtPopup(movies, TBO_PC_TO_DEVICE, QStringLiteral("nothing-to-import"));
}

TEST_P(TransferWindowPages, NoItemInTheFile)
{
    testsupport::writeFileBytes(pc / "contact.html", "<html><body>not an export</body></html>");
    CDetailPage* contacts = open(CT_Contact, DT_Contact);
    dialogs.answers = QStringList{qpath(pc / "contact.html")};
    pressAndLookAtPopup(contacts, TBO_PC_TO_DEVICE, QStringLiteral("no-item-in-the-file"));
}

// Transcode, then the import's Cancel, whose question No answers: the import goes on.
TEST_P(TransferWindowPages, TranscodingAndCancelQuestions)
{
    ASSERT_TRUE(testsupport::makeVideo(pc / "Old clip.avi", 160, 120, 1.0));
    ASSERT_TRUE(testsupport::makeVideo(pc / "New clip.mp4", 160, 120, 1.0));
    CDetailPage* movies = open(CT_Video, DT_Movies);
    const int before = movies->model()->checkableCount();
    dialogs.answers = QStringList{qpath(pc / "Old clip.avi") + QLatin1Char('|') + qpath(pc / "New clip.mp4")};
    devbridgetest::pauseTransfersAfter(1);
    lookAtPopup(QStringLiteral("cancel-question"), QObject::tr("No"));
    const int popupsBefore = popups->count();
    runScript({atPage(CTransforWizard::TranscodePage, QStringLiteral("transcoding-question"),
                      [](CTransforWizard& w) { clickLater(w.leftButton()); }),
               atPage(CTransforWizard::ProgressPage, QStringLiteral("import-progress"),
                      [](CTransforWizard& w) { clickLater(w.leftButton()); }),
               {[&] { return popups->count() > popupsBefore; }, [] { devbridgetest::resumeTransfers(); }}});
    press(movies, TBO_PC_TO_DEVICE);
    expectEnded();
    EXPECT_TRUE(testsupport::waitUntil([&] { return movies->model()->checkableCount() == before + 2; }))
        << "both videos are listed on the Movie page";
}

// Skip on the transcoding question leaves out only the video that needs
// transcoding: the other arrives, and the result names what was left out
// instead of calling the import cancelled. Esc answers Skip, where the keys
// of a person go.
TEST_P(TransferWindowPages, SkippingTranscodingSaysWhatWasLeftOut)
{
    ASSERT_TRUE(testsupport::makeVideo(pc / "Old clip.avi", 160, 120, 1.0));
    ASSERT_TRUE(testsupport::makeVideo(pc / "New clip.mp4", 160, 120, 1.0));
    CDetailPage* movies = open(CT_Video, DT_Movies);
    const int before = movies->model()->checkableCount();
    dialogs.answers = QStringList{qpath(pc / "Old clip.avi") + QLatin1Char('|') + qpath(pc / "New clip.mp4")};
    bool keysReachTheQuestion = false;
    runScript({atPage(CTransforWizard::TranscodePage, QStringLiteral("transcoding-skip"), [&](CTransforWizard& w) {
        keysReachTheQuestion = w.isAncestorOf(QApplication::focusWidget());
        answerWithKey(w, Qt::Key_Escape, w.rightButton());
    })});
    press(movies, TBO_PC_TO_DEVICE);
    expectEnded();
    EXPECT_TRUE(keysReachTheQuestion);

    CDetailPageTipBar* tips = movies->tipBar();
    ASSERT_TRUE(testsupport::waitUntil([&] { return tips->isVisible(); }));
    const QString tip = tips->tipText();
    EXPECT_FALSE(tips->mask() & CDetailPageTipBar::TransferCancelled) << tip.toStdString();
    EXPECT_TRUE(tips->mask() & CDetailPageTipBar::VideosSkipped);
    EXPECT_TRUE(tip.contains(QObject::tr("Transfer Completed!"))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("Old clip.avi"))) << tip.toStdString();
    EXPECT_FALSE(tip.contains(QObject::tr("Some files fail to transfer."))) << "nothing failed";
    EXPECT_TRUE(testsupport::waitUntil([&] { return movies->model()->checkableCount() == before + 1; }))
        << "the MP4 is listed on the Movie page";
    QApplication::processEvents();
    program.save(program.picture(), QStringLiteral("transfer-page-skipped-result"));
}

// Songs named by typing them, quoted, into the Music page's own file dialog,
// then Return, and Return again on the conversion question: every song
// named arrives, the WMA as MP3, and the Music page lists them all with
// their bytes. The dialog offers FLAC and OGG songs beside the others.
TEST_P(TransferWindowPages, SongsTypedIntoTheMusicDialogAllReachTheMusicPage)
{
    const QStringList names{"Song MP3 1.mp3", "Song MP3 2.mp3", "Song MP3 3.mp3",
                            "Song WMA.wma",   "Song FLAC.flac", "Song OGG.ogg"};
    QString typed;
    for (const QString& name : names) {
        ASSERT_TRUE(testsupport::makeFileOfItsKind(pc / name.toStdString()));
        typed += QLatin1Char('"') + name + QStringLiteral("\" ");
    }
    CDetailPage* songs = open(CT_Audio, DT_Music);
    const auto [countBefore, bytesBefore] = looktest::listedWithBytes(songs);
    CConfigFile::setValue(QStringLiteral("srcDefaultDir"), qpath(pc));
    CDefaultDirDialog::instance().setRunner(nullptr); // Qt's own dialog, as main shows it
    QStringList filters;
    popups->answerNext(PopupAnswer::run([&](QWidget* popup) {
        auto* dialog = qobject_cast<QFileDialog*>(popup);
        auto* list = dialog ? dialog->findChild<QAbstractItemView*>(QStringLiteral("listView")) : nullptr;
        auto* field = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!list || !field) {
            ADD_FAILURE() << "not the file dialog";
            PopupAnswer::escape().apply(popup);
            return;
        }
        EXPECT_TRUE(testsupport::waitUntil([&] { return list->model()->rowCount(list->rootIndex()) == 6; }))
            << "the dialog lists every song of the folder";
        filters = dialog->nameFilters();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        // Widened as a person widens it, so that its filter reads whole.
        dialog->setGeometry(QRect(QPoint(20, dialog->y()), QSize(1200, dialog->height())));
        QApplication::processEvents();
        program.save(program.picture(), QStringLiteral("transfer-page-music-dialog"));
        field->setFocus();
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
    }));
    bool keysReachTheQuestion = false;
    runScript(
        {atPage(CTransforWizard::TranscodePage, QStringLiteral("transcoding-typed-songs"), [&](CTransforWizard& w) {
            keysReachTheQuestion = w.isAncestorOf(QApplication::focusWidget());
            answerWithKey(w, Qt::Key_Return, w.leftButton());
        })});
    press(songs, TBO_PC_TO_DEVICE);
    expectEnded();
    ASSERT_EQ(filters.size(), 1);
    for (const char* offered : {"*.mp3", "*.wma", "*.mid", "*.flac", "*.ogg"})
        EXPECT_TRUE(filters[0].contains(QLatin1String(offered))) << filters[0].toStdString();
    EXPECT_TRUE(keysReachTheQuestion);

    // Each song on the phone, the MP3s and the FLAC and OGG songs as they were.
    qint64 bytes = 0;
    for (const char* stored :
         {"Song MP3 1.mp3", "Song MP3 2.mp3", "Song MP3 3.mp3", "Song WMA.mp3", "Song FLAC.flac", "Song OGG.ogg"}) {
        const fs::path file = phone / "Music" / "files" / stored;
        ASSERT_TRUE(fs::is_regular_file(file)) << stored;
        bytes += static_cast<qint64>(fs::file_size(file));
        if (fs::exists(pc / stored)) {
            EXPECT_EQ(testsupport::readFileBytes(file), testsupport::readFileBytes(pc / stored)) << stored;
        }
    }
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return looktest::listedWithBytes(detail->currentPage()).first == countBefore + 6; }));
    EXPECT_EQ(looktest::listedWithBytes(detail->currentPage()), std::make_pair(countBefore + 6, bytesBefore + bytes));
}

// What the Music page does not import is named with its reason under
// Details: with the setting that leaves out the files needing conversion,
// the WMA is left out and nothing is asked; a picture and a text file are
// of no type the page takes; a MIDI file cannot be converted. The MP3
// arrives and the page lists it.
TEST_P(TransferWindowPages, WhatTheMusicPageLeavesOutIsNamedWithItsReason)
{
    CConfigFile::setValue(QStringLiteral("type"), QStringLiteral("0"), QStringLiteral("TRANSCODING"));
    QStringList chosen;
    for (const char* name : {"Tune.mp3", "Old.wma", "cover.jpg", "Tune.mid"}) {
        ASSERT_TRUE(testsupport::makeFileOfItsKind(pc / name)) << name;
        chosen << qpath(pc / name);
    }
    testsupport::writeFileBytes(pc / "notes.txt", "text");
    chosen << qpath(pc / "notes.txt");
    CDetailPage* songs = open(CT_Audio, DT_Music);
    const auto [countBefore, bytesBefore] = looktest::listedWithBytes(songs);
    dialogs.answers = QStringList{chosen.join(QLatin1Char('|'))};
    bool asked = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        CTransforWizard* shown = window();
        if (shown && shown->pageKind() == CTransforWizard::TranscodePage && !asked) {
            asked = true;
            clickLater(shown->leftButton());
        }
    });
    watch.start(10);
    press(songs, TBO_PC_TO_DEVICE);
    expectEnded();
    watch.stop();
    EXPECT_FALSE(asked) << "the setting answers the question";

    ASSERT_TRUE(testsupport::waitUntil([&] { return songs->tipBar()->isVisible(); }));
    EXPECT_TRUE(songs->tipBar()->mask() & CDetailPageTipBar::FilesFailed) << songs->tipBar()->tipText().toStdString();
    const QString music = fileTypeInfoByType(DT_MusicAllSong).displayName;
    // Each column holds one kind of thing: the type (none known for the
    // text file), the file's name, the reason.
    EXPECT_EQ(followDetails(songs, QStringLiteral("failed-files-reasons")),
              (QStringList{QStringLiteral("|notes.txt|") + QObject::tr("not a type this category takes"),
                           music + QStringLiteral("|Tune.mid|") + QObject::tr("cannot be converted"),
                           music + QStringLiteral("|Old.wma|")
                               + QObject::tr("left out by the setting \"%1\"")
                                     .arg(QObject::tr("Do not import videos which need to transcode.")),
                           fileTypeInfoByType(DT_Photo).displayName + QStringLiteral("|cover.jpg|")
                               + QObject::tr("not a type this category takes")}));
    const std::string report = testsupport::readFileBytes(CTranRltBase::reportPath().toStdString());
    EXPECT_NE(report.find("Old.wma ("), std::string::npos) << report;

    ASSERT_TRUE(fs::is_regular_file(phone / "Music" / "files" / "Tune.mp3"));
    const auto bytes = static_cast<qint64>(fs::file_size(pc / "Tune.mp3"));
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return looktest::listedWithBytes(detail->currentPage()).first == countBefore + 1; }));
    EXPECT_EQ(looktest::listedWithBytes(detail->currentPage()), std::make_pair(countBefore + 1, bytesBefore + bytes));
}

// Skip on the Music page's conversion question, for a WMA, an MP3 and a MIDI
// file: the MP3 arrives and the page lists it; the bar says in sentences what
// was skipped and what failed; Details and the failed-files report name the
// WMA as skipped and the MIDI, which nothing converts, with its reason.
TEST_P(TransferWindowPages, SongsSkippedAtTheQuestionAreNamedUnderDetails)
{
    QStringList chosen;
    for (const char* name : {"Song WMA.wma", "Tune.mp3", "Tune.mid"}) {
        ASSERT_TRUE(testsupport::makeFileOfItsKind(pc / name)) << name;
        chosen << qpath(pc / name);
    }
    CDetailPage* songs = open(CT_Audio, DT_Music);
    const auto [countBefore, bytesBefore] = looktest::listedWithBytes(songs);
    dialogs.answers = QStringList{chosen.join(QLatin1Char('|'))};
    runScript({atPage(CTransforWizard::TranscodePage, QStringLiteral("transcoding-skip-songs"),
                      [](CTransforWizard& w) { answerWithKey(w, Qt::Key_Escape, w.rightButton()); })});
    press(songs, TBO_PC_TO_DEVICE);
    expectEnded();

    CDetailPageTipBar* tips = songs->tipBar();
    ASSERT_TRUE(testsupport::waitUntil([&] { return tips->isVisible(); }));
    // Each part a sentence of its own: the skipped files, then the failure
    // (the library told no reason for the MIDI file, Details does).
    EXPECT_EQ(tips->tipText(), transferTitleText(false) + QLatin1Char(' ')
                                   + transferSkippedText({QStringLiteral("Song WMA.wma")}).toHtmlEscaped()
                                   + transferFailTipText());
    const QString skipped = transferSkippedText({QStringLiteral("Song WMA.wma")});
    EXPECT_TRUE(skipped.endsWith(QLatin1Char('.')) || skipped.endsWith(QChar(0x3002)))
        << "a sentence, not run into the next: " << skipped.toStdString();

    const QString music = fileTypeInfoByType(DT_MusicAllSong).displayName;
    EXPECT_EQ(
        followDetails(songs, QStringLiteral("songs-skipped-details")),
        (QStringList{music + QStringLiteral("|Tune.mid|") + failReasonText(FailReason::Unconvertible),
                     music + QStringLiteral("|Song WMA.wma|") + leftOutReasonText(LeftOutReason::ConversionSkipped)}));
    const QString report = QString::fromUtf8(
        testsupport::readFileBytes(CTranRltBase::reportPath().toStdString()).c_str());
    EXPECT_TRUE(report.contains(QStringLiteral("Tune.mid (%1)").arg(failReasonText(FailReason::Unconvertible))))
        << report.toStdString();
    EXPECT_TRUE(
        report.contains(QStringLiteral("Song WMA.wma (%1)").arg(leftOutReasonText(LeftOutReason::ConversionSkipped))))
        << report.toStdString();

    ASSERT_TRUE(fs::is_regular_file(phone / "Music" / "files" / "Tune.mp3"));
    EXPECT_FALSE(fs::exists(phone / "Music" / "files" / "Song WMA.mp3"));
    const auto bytes = static_cast<qint64>(fs::file_size(pc / "Tune.mp3"));
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return looktest::listedWithBytes(detail->currentPage()).first == countBefore + 1; }));
    EXPECT_EQ(looktest::listedWithBytes(detail->currentPage()), std::make_pair(countBefore + 1, bytesBefore + bytes));
    QApplication::processEvents();
    program.save(program.picture(), QStringLiteral("transfer-page-songs-skipped-bar"));
}

// "Details" on the page's result bar lists the files that failed in a dialog
// of the program (a desktop may have nothing that opens the report) and
// writes the report.
TEST_P(TransferWindowPages, DetailsListTheFailedFiles)
{
    // A WMA is converted before import; this one cannot be read, so it fails by name
    // and reason.
    testsupport::writeFileBytes(pc / "Old tape.wma", "not a song anything can read");
    testsupport::writeFileBytes(pc / "tune.mp3", testsupport::songBytes(1000));
    CDetailPage* songs = open(CT_Audio, DT_Music);
    ASSERT_TRUE(
        importNamingFailures(songs, {pc / "Old tape.wma", pc / "tune.mp3"}, QStringLiteral("transcoding-songs")));

    const QStringList listed = detailsListed(songs, QStringLiteral("failed-files"));
    EXPECT_EQ(listed, QStringList{QStringLiteral("Old tape.wma|") + failReasonText(FailReason::Unconvertible)});
    const std::string report = testsupport::readFileBytes(CTranRltBase::reportPath().toStdString());
    EXPECT_NE(report.find("Old tape.wma"), std::string::npos) << report;
}

// What holds no song or no picture is named with its reason and nothing of
// it is stored: a web page saved as an MP3 among songs, and the file a Mac
// leaves beside a photo ("._IMG_0001.JPG") among photos. The song and the
// photo beside them arrive, and each page lists them with the bytes stored.
TEST_P(TransferWindowPages, WhatHoldsNoSongOrPictureIsNamedAndTheRestArrives)
{
    ASSERT_TRUE(testsupport::makeAudio(pc / "Tune.mp3", 2, {"-c:a", "libmp3lame"}));
    testsupport::writeFileBytes(pc / "page.mp3", "<!DOCTYPE html><html><body>Not found</body></html>");
    ASSERT_TRUE(testsupport::makePicture(pc / "IMG_0001.JPG", 64, 48));
    testsupport::writeFileBytes(pc / "._IMG_0001.JPG", testsupport::appleDoubleFile());
    struct Import
    {
        int tile;
        int type;
        std::string stored;
        std::string refused;
        FailReason reason;
        QString picture;
    };
    for (const Import& i : {Import{CT_Audio, DT_Music, "Tune.mp3", "page.mp3", FailReason::Unconvertible,
                                   QStringLiteral("page-named-song")},
                            Import{CT_Picture, DT_Photo, "IMG_0001.JPG", "._IMG_0001.JPG", FailReason::NotPicture,
                                   QStringLiteral("mac-file-named-photo")}}) {
        SCOPED_TRACE(i.refused);
        CDetailPage* page = open(i.tile, i.type);
        ASSERT_TRUE(page);
        const auto [countBefore, bytesBefore] = looktest::listedWithBytes(page);
        dialogs.answers = QStringList{qpath(pc / i.stored) + QLatin1Char('|') + qpath(pc / i.refused)};
        press(page, TBO_PC_TO_DEVICE);
        expectEnded();
        ASSERT_TRUE(testsupport::waitUntil([&] { return page->tipBar()->isVisible(); }));
        EXPECT_TRUE(page->tipBar()->tipText().contains(
            QStringLiteral("%1 (%2)").arg(QString::fromStdString(i.refused), failReasonText(i.reason))))
            << page->tipBar()->tipText().toStdString();
        EXPECT_EQ(detailsListed(page, i.picture),
                  QStringList{QString::fromStdString(i.refused) + QLatin1Char('|') + failReasonText(i.reason)});
        const auto bytes = static_cast<qint64>(fs::file_size(pc / i.stored));
        EXPECT_TRUE(testsupport::waitUntil(
            [&] { return looktest::listedWithBytes(detail->currentPage()).first == countBefore + 1; }));
        EXPECT_EQ(looktest::listedWithBytes(detail->currentPage()),
                  std::make_pair(countBefore + 1, bytesBefore + bytes));
        QApplication::processEvents();
        program.save(program.picture(), QStringLiteral("transfer-page-") + i.picture);
    }
}

// In the window at its smallest, a result bar whose sentence names three
// files with long names keeps its links whole inside it and the window: the
// sentence wraps before them, and a click on "Details" where the bar draws it
// lists the failed files.
TEST_P(TransferWindowPages, TheResultBarKeepsItsLinksInTheSmallestWindow)
{
    const QStringList names{QStringLiteral("Rehearsal recording of the first evening.wma"),
                            QStringLiteral("Rehearsal recording of the second evening.wma"),
                            QStringLiteral("Rehearsal recording of the summer concert.wma")};
    std::vector<fs::path> files{pc / "tune.mp3"};
    testsupport::writeFileBytes(files.front(), testsupport::songBytes(1000));
    for (const QString& name : names) {
        files.push_back(pc / name.toStdString());
        testsupport::writeFileBytes(files.back(), "not a song anything can read");
    }
    program.window().resize(1000, 700);
    QCoreApplication::processEvents();
    ASSERT_EQ(program.window().size(), QSize(1000, 700));
    CDetailPage* songs = open(CT_Audio, DT_Music);
    CDetailPageTipBar* tips = importNamingFailures(songs, files, QStringLiteral("transcoding-long-names"));
    ASSERT_TRUE(tips);
    // The page lists the songs again after the import.
    EXPECT_TRUE(testsupport::waitUntil([&] { return !itemsOf(detail->currentPage()).empty() && !detail->isBusy(); }));
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    program.save(program.picture(), QStringLiteral("transfer-page-long-names-bar"));

    const QWidget* window = &program.window();
    EXPECT_TRUE(window->rect().contains(QRect(tips->mapTo(window, QPoint(0, 0)), tips->size())));
    QLabel* links = detailsLinkOf(tips);
    ASSERT_TRUE(links);
    const QRect linksPlace(links->mapTo(tips, QPoint(0, 0)), links->size());
    EXPECT_TRUE(tips->rect().contains(linksPlace))
        << "links at " << linksPlace.x() << "+" << linksPlace.width() << " in a bar " << tips->width() << " wide";
    EXPECT_TRUE(looktest::textFits(links)) << links->text().toStdString();
    for (const QLabel* label : tips->findChildren<QLabel*>()) {
        if (label->isVisibleTo(tips) && label->wordWrap()) {
            EXPECT_TRUE(looktest::textFits(label)) << "cut: " << label->text().toStdString();
        }
    }

    QStringList listed = detailsListed(songs, QStringLiteral("long-names-details"));
    listed.sort();
    QStringList expected;
    for (const QString& name : names)
        expected << name + QLatin1Char('|') + failReasonText(FailReason::Unconvertible);
    EXPECT_EQ(listed, expected);
}

// Songs imported onto the Music page: an MP3 arrives as it is, a WMA as the
// MP3 it converts to, and a WMA damaged in the middle, which cannot be
// converted whole, is named in the result's Details and nothing of it
// reaches the device. The page lists the two others with the bytes stored.
TEST_P(TransferWindowPages, ConvertedSongsArriveAndADamagedOneIsNamed)
{
    ASSERT_TRUE(testsupport::makeAudio(pc / "Tune.mp3", 5, {"-c:a", "libmp3lame"}));
    ASSERT_TRUE(testsupport::makeAudio(pc / "Old song.wma", 20, {"-c:a", "wmav2", "-f", "asf"}));
    ASSERT_TRUE(testsupport::makeAudio(pc / "Old tape.wma", 120, {"-c:a", "wmav2", "-b:a", "64k", "-f", "asf"}));
    std::string tape = testsupport::readFileBytes(pc / "Old tape.wma");
    tape.replace(500000, 65536, std::string(65536, '\x5a'));
    testsupport::writeFileBytes(pc / "Old tape.wma", tape);
    CDetailPage* songs = open(CT_Audio, DT_Music);
    const std::set<CKvID> before = itemsOf(songs);
    const std::set<fs::path> filesBefore = songFiles();
    CDetailPageTipBar* tips = importNamingFailures(songs, {pc / "Tune.mp3", pc / "Old song.wma", pc / "Old tape.wma"},
                                                   QStringLiteral("transcoding-damaged-song"));
    ASSERT_TRUE(tips);
    EXPECT_EQ(detailsListed(songs, QStringLiteral("damaged-song-details")),
              QStringList{QStringLiteral("Old tape.wma|") + failReasonText(FailReason::Damaged)});
    EXPECT_TRUE(tips->tipText().contains(QStringLiteral("Old tape.wma (%1)").arg(failReasonText(FailReason::Damaged))))
        << tips->tipText().toStdString();

    // On the device: the MP3 as it was, the WMA's conversion, nothing else.
    std::set<fs::path> arrived;
    for (const fs::path& file : songFiles())
        if (!filesBefore.count(file))
            arrived.insert(file.filename());
    EXPECT_EQ(arrived, (std::set<fs::path>{"Tune.mp3", "Old song.mp3"}));
    EXPECT_EQ(testsupport::readFileBytes(songFolder() / "Tune.mp3"), testsupport::readFileBytes(pc / "Tune.mp3"));
    const qint64 stored = static_cast<qint64>(fs::file_size(songFolder() / "Tune.mp3")
                                              + fs::file_size(songFolder() / "Old song.mp3"));

    // On the page: two songs more, which tell the bytes stored when ticked.
    ASSERT_TRUE(testsupport::waitUntil([&] { return itemsOf(detail->currentPage()).size() == before.size() + 2; }))
        << itemsOf(detail->currentPage()).size() << " listed, " << before.size() << " before";
    // The page the device shows now: a refresh after the import may have made it anew.
    songs = detail->currentPage();
    for (const CKvID& id : itemsOf(songs))
        if (!before.count(id))
            songs->model()->setCheckState(id, ItemChecked, true);
    std::list<CKvID> ticked;
    qint64 size = 0;
    ASSERT_TRUE(songs->checkedItems(ticked, size));
    EXPECT_EQ(ticked.size(), 2u);
    EXPECT_EQ(size, stored);
    EXPECT_EQ(songs->statusBar()->text(), QObject::tr("Selected: %1/%2 item(s)%3.")
                                              .arg(2)
                                              .arg(static_cast<int>(before.size()) + 2)
                                              .arg(QStringLiteral("(%1)").arg(sizeText(static_cast<quint64>(stored)))));
    program.save(program.picture(), QStringLiteral("transfer-page-songs-imported"));
}

// A film recorded live (Matroska as screen recorders write it while they
// record: it states no length, and the FFmpeg libraries estimate none),
// imported onto the Movies page: it converts whole and arrives as an MP4,
// and the page lists it with the bytes stored and the length it holds.
TEST_P(TransferWindowPages, ARecordingWithoutAStatedLengthArrivesWhole)
{
    ASSERT_TRUE(testsupport::makeLiveRecording(pc / "Recorded.mkv", 12));
    CDetailPage* movies = open(CT_Video, DT_Movies);
    const std::set<CKvID> before = itemsOf(movies);
    const auto [countBefore, bytesBefore] = looktest::listedWithBytes(movies);
    dialogs.answers = QStringList{qpath(pc / "Recorded.mkv")};
    runScript({atPage(CTransforWizard::TranscodePage, QStringLiteral("transcoding-recording"),
                      [](CTransforWizard& w) { clickLater(w.leftButton()); })});
    press(movies, TBO_PC_TO_DEVICE);
    expectEnded();
    CDetailPageTipBar* tips = movies->tipBar();
    ASSERT_TRUE(testsupport::waitUntil([&] { return tips->isVisible(); }));
    EXPECT_FALSE(tips->mask() & CDetailPageTipBar::FilesFailed) << tips->tipText().toStdString();

    const fs::path file = phone / testsupport::DeviceFixture::typeFolder(DT_Movies) / "files" / "Recorded.mp4";
    ASSERT_TRUE(fs::is_regular_file(file));
    ASSERT_TRUE(testsupport::waitUntil([&] { return itemsOf(detail->currentPage()).size() == before.size() + 1; }));
    movies = detail->currentPage();
    QStringList lengths;
    for (int row = 0; row < movies->model()->rowCount(); ++row) {
        const QModelIndex index = movies->model()->index(row, 0);
        const CKvID id = index.data(ItemIdRole).value<CKvID>();
        if (id.isItem() && !before.count(id))
            lengths << index.data(DurationTextRole).toString();
    }
    EXPECT_EQ(lengths, QStringList{QStringLiteral("00:00:12")});
    EXPECT_EQ(looktest::listedWithBytes(movies),
              std::make_pair(countBefore + 1, bytesBefore + static_cast<qint64>(fs::file_size(file))));
    program.save(program.picture(), QStringLiteral("transfer-page-recording-imported"));
}

// A song whose conversion finds no room in the PC's temporary folder (it
// takes no new file, as on a full disk) is named with that reason, not the
// device's; the MP3 beside it arrives.
TEST_P(TransferWindowPages, AConversionWithoutRoomOnThePcIsNamedSo)
{
    ASSERT_TRUE(testsupport::makeAudio(pc / "Tune.mp3", 5, {"-c:a", "libmp3lame"}));
    ASSERT_TRUE(testsupport::makeAudio(pc / "Old song.wma", 20, {"-c:a", "wmav2", "-f", "asf"}));
    testsupport::RefusingFolder full(testsupport::TestEnv::current().tmp() / "Tessarin" / "Video");
    full.refuseNewFiles();
    CDetailPage* songs = open(CT_Audio, DT_Music);
    CDetailPageTipBar* tips = importNamingFailures(songs, {pc / "Tune.mp3", pc / "Old song.wma"},
                                                   QStringLiteral("transcoding-no-room-on-pc"));
    ASSERT_TRUE(tips);
    EXPECT_NE(failReasonText(FailReason::NoSpaceOnPc), failReasonText(FailReason::NoSpace));
    EXPECT_EQ(detailsListed(songs, QStringLiteral("no-room-on-pc-details")),
              QStringList{QStringLiteral("Old song.wma|") + failReasonText(FailReason::NoSpaceOnPc)});
    EXPECT_TRUE(fs::is_regular_file(songFolder() / "Tune.mp3"));
    EXPECT_FALSE(fs::exists(songFolder() / "Old song.mp3"));
}

// Songs checked on the phone's Music page copied to the tablet: the result
// says the transfer completed, the library counts them, and the tablet's
// Music page lists them with their bytes, each stored under its title with
// the extension of its file. Exported from the tablet's Music page each
// leaves as that song, and imported on the phone's Music page it comes back.
TEST_P(TransferWindowPages, SongsCopiedToTheTabletComeBackFromItsExport)
{
    CDetailPage* songs = musicOf(2);
    ASSERT_TRUE(songs);
    const std::set<CKvID> tabletHad = itemsOf(songs);
    const auto [tabletCount, tabletBytes] = looktest::listedWithBytes(songs);
    songs = musicOf(1);
    ASSERT_TRUE(songs);
    checkFirst(songs, 3);
    std::list<CKvID> checked;
    qint64 checkedBytes = 0;
    ASSERT_TRUE(songs->checkedItems(checked, checkedBytes));
    ASSERT_EQ(checked.size(), 3u);
    // Title -> bytes of each song copied.
    std::map<std::wstring, std::string> copied;
    for (const CKvID& id : checked) {
        std::list<CKvVarValue> values;
        ASSERT_EQ(gateway::attributes(id, {AttrKey::A_NAME, AttrKey::A_CONTENT}, &values), 0u);
        ASSERT_EQ(values.size(), 2u);
        const CKvID content = values.back().bytes();
        copied[values.front().wstr()] = std::string(reinterpret_cast<const char*>(content.data()), content.size());
    }
    ASSERT_EQ(copied.size(), 3u) << "three titles";

    CKvID operation;
    devbridgetest::pauseTransfersAfter(1);
    runScript(
        {atPage(CTransforWizard::ProgressPage, QStringLiteral("copy-to-tablet-progress"), [&](CTransforWizard& w) {
            operation = w.operationId();
            devbridgetest::resumeTransfers();
        })});
    testsupport::MenuAnswer toTablet(QStringLiteral("Demo iPad"));
    QTest::mousePress(songs->toolBar()->button(TBO_DEVICE_TO_DEVICE), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return toTablet.answered() && script->done(); }, 60000));
    expectEnded();
    CDetailPageTipBar* tips = songs->tipBar();
    ASSERT_TRUE(testsupport::waitUntil([&] { return tips->isVisible(); }));
    EXPECT_TRUE(tips->tipText().contains(QObject::tr("Transfer Completed!"))) << tips->tipText().toStdString();
    EXPECT_FALSE(tips->mask() & CDetailPageTipBar::FilesFailed) << tips->tipText().toStdString();
    OperationResult result;
    ASSERT_EQ(gateway::result(operation, &result), 0u);
    EXPECT_EQ(result.countPerType, (std::map<int, int>{{DT_MusicAllSong, 3}}));
    EXPECT_TRUE(result.failedPerType.empty());
    program.save(program.picture(), QStringLiteral("transfer-page-copy-to-tablet-result"));

    // On the tablet: each song under its title, with the extension of its file, listed with its bytes.
    for (const auto& [title, bytes] : copied) {
        const fs::path file = tablet / "Music" / "files" / (QString::fromStdWString(title) + ".mp3").toStdString();
        EXPECT_EQ(testsupport::readFileBytes(file), bytes) << file;
    }
    songs = musicOf(2);
    ASSERT_TRUE(songs);
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return looktest::listedWithBytes(detail->currentPage()).first == tabletCount + 3; }));
    songs = detail->currentPage();
    EXPECT_EQ(looktest::listedWithBytes(songs), std::make_pair(tabletCount + 3, tabletBytes + checkedBytes));
    program.save(program.picture(), QStringLiteral("transfer-page-copied-songs-on-tablet"));

    // Out of the tablet: the copied songs, each as the song it is.
    for (const CKvID& id : itemsOf(songs))
        if (!tabletHad.count(id))
            songs->model()->setCheckState(id, ItemChecked, true);
    dialogs.answers = QStringList{qpath(pc)};
    press(songs, TBO_DEVICE_TO_PC);
    expectEnded();
    fs::path exported;
    for (const fs::directory_entry& entry : fs::directory_iterator(pc))
        exported = entry.path() / "Music";
    QStringList files;
    for (const auto& [title, bytes] : copied) {
        const fs::path file = exported / (QString::fromStdWString(title) + ".mp3").toStdString();
        EXPECT_EQ(testsupport::readFileBytes(file), bytes) << file;
        files << qpath(file);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(exported), fs::directory_iterator()), 3);

    // Back onto the phone, from its Music page.
    songs = musicOf(1);
    ASSERT_TRUE(songs);
    const auto [phoneCount, phoneBytes] = looktest::listedWithBytes(songs);
    dialogs.answers = QStringList{files.join(QLatin1Char('|'))};
    press(songs, TBO_PC_TO_DEVICE);
    expectEnded();
    for (const auto& [title, bytes] : copied) {
        const fs::path file = phone / "Music" / "files" / (QString::fromStdWString(title) + ".mp3").toStdString();
        EXPECT_EQ(testsupport::readFileBytes(file), bytes) << file;
    }
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return looktest::listedWithBytes(detail->currentPage()).first == phoneCount + 3; }));
    EXPECT_EQ(looktest::listedWithBytes(detail->currentPage()),
              std::make_pair(phoneCount + 3, phoneBytes + checkedBytes));
}

// Songs imported until the device is unplugged part-way, during the copy of
// a large one: the import ends, and once the device is back its Music page
// lists what the device holds, each file whole, nothing half-written.
TEST_P(TransferWindowPages, SongsImportedUntilTheDeviceIsUnplugged)
{
    ASSERT_TRUE(testsupport::makeAudio(pc / "Old song.wma", 20, {"-c:a", "wmav2", "-f", "asf"}));
    ASSERT_TRUE(testsupport::makeAudio(pc / "Tune.mp3", 5, {"-c:a", "libmp3lame"}));
    testsupport::writeFileBytes(pc / "Large.mp3", testsupport::songBytes(6 << 20, 'L'));
    CDetailPage* songs = open(CT_Audio, DT_Music);
    const std::size_t listedBefore = itemsOf(songs).size();
    const std::set<fs::path> filesBefore = songFiles();
    dialogs.answers = QStringList{qpath(pc / "Old song.wma") + QLatin1Char('|') + qpath(pc / "Tune.mp3")
                                  + QLatin1Char('|') + qpath(pc / "Large.mp3")};
    // The two small songs take less than a megabyte: the pause comes while
    // the large one is copied (a copy moves 4 MiB a step), and the device goes then.
    constexpr std::intmax_t PausedAt = 4 << 20;
    devbridgetest::pauseTransfersAfter(PausedAt);
    const fs::path away = phone.parent_path().parent_path() / "unplugged phone";
    runScript({atPage(CTransforWizard::TranscodePage, QStringLiteral("transcoding-before-unplug"),
                      [](CTransforWizard& w) { clickLater(w.leftButton()); }),
               {[&] { return partialSongBytes() >= PausedAt; },
                [&] {
                    look(window(), QStringLiteral("songs-import-unplugged"));
                    fs::rename(phone, away);
                    devbridgetest::resumeTransfers();
                }}});
    // The page goes with its device.
    const QPointer<CCategoryDetailPage> page(detail);
    press(songs, TBO_PC_TO_DEVICE);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return script->done() && (!page || (!page->findChild<CTransforWizard*>() && !page->isBusy())); }, 120000))
        << "unplugged " << script->done() << ", largest song being written " << partialSongBytes();

    // Back again: the page lists what the device holds, and it holds whole files only.
    fs::rename(away, phone);
    ASSERT_TRUE(testsupport::waitUntil([] {
        const std::vector<int> ready = CUIController::instance()->getDevList(-1);
        return std::find(ready.begin(), ready.end(), 1) != ready.end();
    }));
    categories = program.showGridOf(1);
    ASSERT_NE(categories, nullptr);
    detail = categories->detailPage();
    songs = open(CT_Audio, DT_Music);
    std::set<fs::path> arrived;
    for (const fs::path& file : songFiles())
        if (!filesBefore.count(file))
            arrived.insert(file.filename());
    EXPECT_FALSE(arrived.count("Large.mp3")) << "unplugged during its copy";
    EXPECT_TRUE(testsupport::waitUntil([&] { return itemsOf(songs).size() == listedBefore + arrived.size(); }))
        << itemsOf(songs).size() << " listed, " << listedBefore << " before, " << arrived.size() << " arrived";
    if (arrived.count("Tune.mp3")) {
        EXPECT_EQ(testsupport::readFileBytes(songFolder() / "Tune.mp3"), testsupport::readFileBytes(pc / "Tune.mp3"));
    }
    EXPECT_EQ(partialSongBytes(), -1) << "nothing half-written stays";
}

// Language ids as the language menu numbers them.
INSTANTIATE_TEST_SUITE_P(Languages, TransferWindowPages, ::testing::Values(0, 1, 2), [](const auto& info) {
    return std::string(info.param == 0 ? "en" : info.param == 1 ? "ja" : "de");
});

} // namespace
