// The 1-Click Transfer as a person runs it in the program: the main window
// opened as main opens it (style sheet, images, catalogues) with the two
// demo devices of ./build.sh run, the direction tiles clicked, the sides and
// tiles chosen on the prepare page, the transfer button pressed. Photos go
// to a PC folder, songs to the other device, songs come in from a PC folder;
// the files are compared byte for byte, and the mode, prepare and progress
// pages are saved as pictures ("oneclick-<flow>-<page>-<language>-<platform>.png").

#include "ShownProgram.h"
#include "TransferEnv.h"

#include "transfer/CategoryTiles.h"
#include "transfer/DevEnumList.h"
#include "transfer/FailedFilesDialog.h"
#include "transfer/LocalBrowse.h"
#include "transfer/OneClickPreparePage.h"
#include "transfer/OneClickProgressPage.h"
#include "transfer/OneClickResultPage.h"
#include "transfer/OneClickWizard.h"
#include "transfer/TipTransPages.h"
#include "transfer/TranscodeQuestion.h"
#include "transfer/TransferArea.h"

#include "content/models/ItemModel.h"
#include "content/models/ItemRoles.h"
#include "content/pages/DetailPage.h"
#include "core/controller/DataCategory.h"
#include "core/controller/DevStateNotify.h"
#include "core/controller/UIController.h"
#include "core/settings/ConfigFile.h"
#include "core/text/TransferTexts.h"
#include "device/CategoryDetailPage.h"
#include "device/DevCategory.h"
#include "device/DevMgrPage.h"
#include "device/SwitchBar.h"
#include "shell/MainWin.h"
#include "widgets/SyncButton.h"
#include "widgets/TransTitle.h"

#include "DataType.h"
#include "DevBridge.h"
#include "DevBridgeTestControl.h"
#include "IOSInfoParser/KvContactsParser.h"

#include "support/DeviceFixture.h"
#include "support/MediaFiles.h"
#include "support/Pointer.h"
#include "support/PopupAnswerer.h"
#include "support/QtWait.h"
#include "support/Screenshot.h"
#include "support/StepScript.h"
#include "support/TestEnv.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <list>
#include <map>
#include <set>
#include <thread>
#include <utility>

namespace fs = std::filesystem;

namespace {

using looktest::ShownProgram;
using namespace transfertest;

constexpr int kPhone = 1;
constexpr int kTablet = 2;
constexpr int kBlank = 3;

std::multiset<std::string> contents(const Files& files)
{
    std::multiset<std::string> out;
    for (const auto& [name, file] : files)
        out.insert(file.bytes);
    return out;
}

// The bytes of the files of a device's category.
std::multiset<std::string> stored(const fs::path& device, int type)
{
    return contents(filesIn(device / testsupport::DeviceFixture::typeFolder(type) / "files"));
}

// The records of a category of a device.
int recordCount(int device, int type)
{
    return static_cast<int>(TransferEnv::itemsOf(device, type).size());
}

// The pictures of a device's contacts.
std::multiset<std::string> contactPictures(int device)
{
    std::multiset<std::string> pictures;
    for (const CKvID& contact : TransferEnv::itemsOf(device, DT_Contact)) {
        std::list<CKvVarValue> values;
        if (DevBridge_GetAttributes(contact, {L"IMAGE"}, &values) != 0 || values.size() != 1)
            continue;
        const CKvID bytes = values.front().bytes();
        if (bytes.size() > 0)
            pictures.insert(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    return pictures;
}

// The failed items of an operation, for messages.
std::string failures(const CKvID& operation)
{
    OperationResult result;
    DevBridge_GetResult(&result, operation);
    std::string text;
    for (const auto& [type, names] : result.failedPerType)
        for (const std::wstring& name : names)
            text += std::to_string(type) + ": " + QString::fromStdWString(name).toStdString() + "; ";
    return text;
}

// The failed-file report of a result page as "Detail" writes it, by line; the
// failed files are shown in the program, so the desktop is asked to open nothing.
QStringList writtenReport(C1ClickResultPage& result)
{
    const OpenedUrls opened;
    EXPECT_TRUE(result.writeFailedReport());
    EXPECT_TRUE(opened.urls.isEmpty());
    return QString::fromUtf8(testsupport::readFileBytes(CTranRltBase::reportPath().toStdString()).c_str())
        .split(QStringLiteral("\r\n"));
}

// The export folder the transfer made under pc (the only folder there).
fs::path exportFolderIn(const fs::path& pc)
{
    fs::path folder;
    for (const fs::directory_entry& entry : fs::directory_iterator(pc))
        if (entry.is_directory())
            folder = entry.path();
    return folder;
}

// The items a device's page of the type lists (the songs: the Music page, all songs first).
int listedOnPage(CCategoryPage* categories, int type)
{
    const int pageType = type == DT_MusicAllSong ? DT_Music : type;
    CDetailPage* page = categories ? categories->detailPage()->pageOfType(pageType) : nullptr;
    return page && page->model() ? page->model()->checkableCount() : -1;
}

// The songs a device's Music page lists and their bytes.
std::pair<int, qint64> songsOnPage(CCategoryPage* categories)
{
    return looktest::listedWithBytes(categories ? categories->detailPage()->pageOfType(DT_Music) : nullptr);
}

// The names of the items a content page lists (its rows of items, not its
// headings).
QStringList namesOnPage(CDetailPage* page)
{
    QStringList names;
    QAbstractItemModel* model = page ? page->model() : nullptr;
    for (int row = 0; model && row < model->rowCount(); ++row) {
        const CKvID id = model->index(row, 0).data(ItemIdRole).value<CKvID>();
        std::list<CKvVarValue> values;
        // Items are device, type and key; headings have fewer segments.
        if (id.size() > 8 && DevBridge_GetAttributes(id, {L"A_NAME"}, &values) == 0 && values.size() == 1
            && values.front().wstr())
            names << QString::fromWCharArray(values.front().wstr());
    }
    return names;
}

// The failed files of a result, "type|name|reason".
QStringList failedRows(C1ClickResultPage& result)
{
    QStringList rows;
    for (const FailedFile& file : result.failedFiles())
        rows << QStringList{file.typeName, file.name, file.reason}.join(QLatin1Char('|'));
    return rows;
}

std::vector<TransferEnv::Container> sortedContainers(std::vector<TransferEnv::Container> containers)
{
    std::sort(containers.begin(), containers.end());
    return containers;
}

// The containers a device holds after a copy of sources onto it: each
// source's members entered into its container of that name, a container
// made for a name it has none of.
std::vector<TransferEnv::Container> enteredInto(std::vector<TransferEnv::Container> held,
                                                const std::vector<TransferEnv::Container>& sources)
{
    for (const auto& [name, members] : sources) {
        auto same = std::find_if(held.begin(), held.end(), [&](const auto& c) { return c.first == name; });
        if (same == held.end())
            same = held.insert(held.end(), {name, {}});
        same->second.insert(members.begin(), members.end());
    }
    return sortedContainers(held);
}

class OneClickFlowLook : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        const ShownProgram::DemoDevices devices = program.openWithDemoDevices(
            {}, [this](const ShownProgram::DemoDevices& made) { beforeOpen(made); });
        ASSERT_FALSE(devices.phone.empty());
        iphone = devices.phone;
        ipad = devices.tablet;
        popups = std::make_unique<testsupport::PopupAnswerer>();
    }

    void TearDown() override { devbridgetest::resetControls(); }

    // Shapes the demo devices before the program opens them.
    virtual void beforeOpen(const ShownProgram::DemoDevices&) { }

    CTransTypeSelect& tiles() const { return *program.devicePage().oneClickPage(); }

    // Saves the screen once the shown pages are drawn (not blank).
    void shoot(const QString& name)
    {
        QImage picture;
        testsupport::waitUntil([&] {
            picture = program.picture();
            return testsupport::distinctColours(picture, 40) >= 40;
        });
        program.save(picture, name);
        EXPECT_GE(testsupport::distinctColours(picture, 40), 40) << name.toStdString() << " looks blank";
    }

    // Clicks the direction's tile and answers the prepare page.
    C1ClickPreparePage* openDirection(int mode)
    {
        EXPECT_EQ(program.devicePage().pageStack()->currentIndex(), CDevMgrPage::OneClick);
        for (CTypeselectBtn* tile : tiles().tiles()) {
            if (tile->mode() == mode)
                QTest::mouseClick(tile, Qt::LeftButton);
        }
        C1ClickPageWizard* wizard = tiles().wizard();
        return wizard ? qobject_cast<C1ClickPreparePage*>(wizard->pages()->currentWidget()) : nullptr;
    }

    static void choose(CDevEnumList* list, int device)
    {
        list->comboBox()->setCurrentIndex(list->comboBox()->findData(device, Qt::UserRole));
    }

    static void tick(C1ClickPreparePage* page, const std::function<bool(int)>& wanted)
    {
        for (CTypeItem* item : page->typeSelect()->typeGroup()->items()) {
            for (CTypeSubItem* sub : item->panel()->subItems()) {
                sub->setChecked(wanted(sub->id()));
                emit sub->sigCheckStateChanged();
            }
        }
    }
    static void tickOnly(C1ClickPreparePage* page, const QVector<int>& types)
    {
        tick(page, [&](int type) { return types.contains(type); });
    }
    static void tickAll(C1ClickPreparePage* page)
    {
        tick(page, [](int) { return true; });
    }

    // Presses the transfer button with the copy held after its first bytes;
    // saves the progress page while it waits, then lets it finish.
    C1ClickResultPage* transfer(C1ClickPreparePage* page, const QString& progressShot)
    {
        C1ClickPageWizard* wizard = tiles().wizard();
        devbridgetest::pauseTransfersAfter(1);
        auto* timer = new QTimer(&program.window());
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [=, this] {
            auto* progress = qobject_cast<C1ClickProgressPage*>(wizard->pages()->currentWidget());
            // Shot once a group is being copied.
            bool copying = false;
            for (const CProgressDisplayItem* item :
                 progress ? progress->sourceDisplay()->items() : QVector<CProgressDisplayItem*>())
                copying = copying || item->state() == CProgressDisplayItem::InProgress;
            if (!copying)
                return;
            timer->stop();
            timer->deleteLater();
            progressTitle = progress->title()->title()->text();
            shoot(progressShot);
            devbridgetest::resumeTransfers();
        });
        timer->start();
        CClrButton* button = page->transferArea()->button();
        EXPECT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        testsupport::waitUntil([=] { return qobject_cast<C1ClickResultPage*>(wizard->pages()->currentWidget()); },
                               30000);
        return qobject_cast<C1ClickResultPage*>(wizard->pages()->currentWidget());
    }

    // Presses the transfer button where nothing will be copied; the page the
    // flow ends on, when it is a result page.
    C1ClickResultPage* transferWithoutCopy(C1ClickPreparePage* page)
    {
        C1ClickPageWizard* wizard = tiles().wizard();
        QTest::mouseClick(page->transferArea()->button(), Qt::LeftButton);
        QWidget* shown = nullptr;
        testsupport::waitUntil([&] {
            shown = wizard->pages()->currentWidget();
            return qobject_cast<C1ClickResultPage*>(shown) || qobject_cast<CNoItemTransPage*>(shown);
        });
        EXPECT_FALSE(qobject_cast<CNoItemTransPage*>(shown)) << "the page of nothing found";
        return qobject_cast<C1ClickResultPage*>(shown);
    }

    // A folder of songs of every kind the Music page offers, and a text file.
    fs::path songFolder()
    {
        const fs::path pc = folderOfKinds(
            {"Song MP3.mp3", "Song WMA.wma", "Song FLAC.flac", "Song OGG.ogg", "Tune.mid"});
        testsupport::writeFileBytes(pc / "notes.txt", "plain text");
        return pc;
    }

    // A folder of these files, each made as its extension says.
    static fs::path folderOfKinds(std::initializer_list<const char*> names)
    {
        const fs::path pc = testsupport::makeTempDir("pc");
        for (const char* name : names)
            EXPECT_TRUE(testsupport::makeFileOfItsKind(pc / name)) << name;
        return pc;
    }

    // The prepare page of a PC folder's songs for the phone.
    C1ClickPreparePage* songsFrom(const fs::path& pc)
    {
        C1ClickPreparePage* page = openDirection(TRANS_PC2DEVICE);
        if (!page)
            return nullptr;
        page->srcSelect()->srcLocal()->onSelected({qpath(pc)});
        choose(page->srcSelect()->desDevList(), kPhone);
        tickOnly(page, {DT_MusicAllSong});
        return page;
    }

    // What the phone's Music page counted, then the prepare page of a PC
    // folder's songs for the phone, reached by the 1-Click button; a null
    // page when either is not reached.
    struct SongsStart
    {
        C1ClickPreparePage* page = nullptr;
        int countBefore = -1;
        qint64 bytesBefore = 0;
    };
    SongsStart songsFromByTheButton(const fs::path& pc)
    {
        SongsStart start;
        CCategoryPage* phonePages = program.showGridOf(kPhone);
        if (!phonePages)
            return start;
        std::tie(start.countBefore, start.bytesBefore) = songsOnPage(phonePages);
        if (start.countBefore < 0)
            return start;
        program.devicePage().switchBar()->oneClickButton()->click();
        if (testsupport::waitUntil(
                [&] { return program.devicePage().pageStack()->currentIndex() == CDevMgrPage::OneClick; }))
            start.page = songsFrom(pc);
        return start;
    }

    // The next popup, the conversion question, is looked at, then answered with a key where the keys go.
    void answerQuestionWith(Qt::Key key, const QString& shot)
    {
        popups->answerNext(testsupport::PopupAnswer::run([this, key, shot](QWidget* popup) {
            EXPECT_TRUE(qobject_cast<CTranscodeQuestion*>(popup)) << popup->metaObject()->className();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(popup));
            EXPECT_TRUE(testsupport::waitUntil([popup] { return popup->isAncestorOf(QApplication::focusWidget()); }))
                << "the keys reach the question";
            shoot(shot);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : popup, key);
        }));
    }

    // The device that became ready last (the one a list in the order of
    // readiness proposes last) chosen in the device menu, its grid shown,
    // then the direction tiles again; the device, -1 when its grid did not load.
    int showTheLaterDeviceThenTiles()
    {
        const int device = CUIController::instance()->getDevList(-1).back();
        if (!program.showGridOf(device))
            return -1;
        QTest::mouseClick(program.devicePage().switchBar()->oneClickButton(), Qt::LeftButton);
        return program.devicePage().pageStack()->currentIndex() == CDevMgrPage::OneClick ? device : -1;
    }
    const fs::path& folderOf(int device) const { return device == kPhone ? iphone : ipad; }

    // Presses the transfer button with the copy held after heldBytes; from
    // inside the copy's loop, once arrived() holds, the device in folder is
    // unplugged (moved to away) and the copy goes on. The notice is shot as
    // noticeShot and answered; returns the result page.
    C1ClickResultPage* transferUntilUnplugged(C1ClickPreparePage* page, int64_t heldBytes,
                                              const std::function<bool()>& arrived, const fs::path& folder,
                                              const fs::path& away, const QString& noticeShot)
    {
        C1ClickPageWizard* wizard = tiles().wizard();
        const int noticesBefore = popups->count();
        devbridgetest::pauseTransfersAfter(heldBytes);
        popups->answerNext(testsupport::PopupAnswer::run([this, noticeShot](QWidget* notice) {
            shoot(noticeShot);
            testsupport::PopupAnswer::press(QStringLiteral("OkButton")).apply(notice);
        }));
        testsupport::StepScript unplug({{arrived, [&] {
                                             fs::rename(folder, away);
                                             devbridgetest::resumeTransfers();
                                         }}});
        // The notice shows over the active window (on a bare X server no window
        // is active by itself); where activation is refused it is placed over
        // the main window all the same.
        program.window().activateWindow();
        static_cast<void>(QTest::qWaitForWindowActive(&program.window()));
        QTest::mouseClick(page->transferArea()->button(), Qt::LeftButton);
        EXPECT_TRUE(testsupport::waitUntil([&] { return unplug.done(); }));
        testsupport::waitUntil(
            [&] { return qobject_cast<C1ClickResultPage*>(wizard->pages()->currentWidget()) != nullptr; });
        // The notice follows the device's removal, which may come after the result page.
        EXPECT_TRUE(testsupport::waitUntil([&] { return popups->count() > noticesBefore; })) << "no disconnect notice";
        return qobject_cast<C1ClickResultPage*>(wizard->pages()->currentWidget());
    }

    // Songs of the phone copied onto the tablet until the device in folder is
    // unplugged, with the window held 8 s by a receiver of the removal report
    // that is heard before the copy's own: the result ends as end, and one
    // disconnect notice names deviceName.
    void unplugWhileTheWindowIsBusy(const fs::path& folder, const QString& deviceName, TransferEnd end,
                                    const QString& noticeShot)
    {
        const Files songs = filesIn(iphone / "Music" / "files");
        const std::multiset<std::string> before = stored(ipad, DT_MusicAllSong);
        C1ClickPreparePage* page = openDirection(TRANS_DEVICE2DEVICE);
        ASSERT_TRUE(page);
        choose(page->srcSelect()->srcDevList(), kPhone);
        choose(page->srcSelect()->desDevList(), kTablet);
        tickOnly(page, {DT_MusicAllSong});
        // Heard before the copy's own handler, which connects when the copy starts.
        QObject busy;
        QObject::connect(
            devStateNotifier(), qOverload<int>(&CDevStateNotify::sigDevOffLine), &busy,
            [](int) { std::this_thread::sleep_for(std::chrono::seconds(8)); }, Qt::BlockingQueuedConnection);
        C1ClickResultPage* result = transferUntilUnplugged(
            page, static_cast<int64_t>(songs.begin()->second.bytes.size()) * 2 + 1,
            [&] { return stored(ipad, DT_MusicAllSong).size() >= before.size() + 2; }, folder,
            program.devicesRoot().parent_path() / ("unplugged " + folder.filename().string()), noticeShot);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->end(), end);
        ASSERT_TRUE(testsupport::waitUntil([] { return CUIController::instance()->getDevList(-1).size() == 1; }));
        QTest::qWait(500);
        ASSERT_EQ(popups->count(), 1) << "one notice";
        EXPECT_TRUE(popups->seen()[0].text.contains(deviceName)) << popups->seen()[0].text.toStdString();
    }

    // The rows of the Details dialog of a result page, "type|name|reason",
    // after a picture of it; the failed files are shown in the program, so
    // the desktop is asked to open nothing.
    QStringList detailsOf(C1ClickResultPage* result, const QString& shot)
    {
        QStringList rows;
        const OpenedUrls opened;
        popups->answerNext(testsupport::PopupAnswer::run([&](QWidget* popup) {
            if (auto* dialog = qobject_cast<CFailedFilesDialog*>(popup)) {
                EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
                shoot(shot);
                for (int i = 0; i < dialog->fileList()->topLevelItemCount(); ++i) {
                    const QTreeWidgetItem* row = dialog->fileList()->topLevelItem(i);
                    rows << QStringList{row->text(0), row->text(1), row->text(2)}.join(QLatin1Char('|'));
                }
            }
            testsupport::PopupAnswer::press(QStringLiteral("OkButton")).apply(popup);
        }));
        // A click on the link, whole inside the page, where the page draws it.
        QLabel* links = result->failedLabel()->linksLabel();
        EXPECT_TRUE(result->rect().contains(QRect(links->mapTo(result, QPoint(0, 0)), links->size())));
        EXPECT_TRUE(looktest::textFits(links)) << links->text().toStdString();
        testsupport::clickAt(links, testsupport::linkPlace(links, QStringLiteral("Detail")));
        EXPECT_TRUE(opened.urls.isEmpty());
        return rows;
    }

    void complete(C1ClickResultPage* result)
    {
        QTest::mouseClick(result->completeButton(), Qt::LeftButton);
        EXPECT_EQ(tiles().wizard(), nullptr);
        EXPECT_EQ(tiles().currentIndex(), 0);
    }

    ShownProgram program{GetParam()};
    fs::path iphone, ipad;
    std::unique_ptr<testsupport::PopupAnswerer> popups;
    QString progressTitle;
};

TEST_P(OneClickFlowLook, PhotosFromThePhoneToAPcFolder)
{
    shoot(QStringLiteral("oneclick-mode"));
    const fs::path pc = testsupport::makeTempDir("pc");
    C1ClickPreparePage* page = openDirection(TRANS_DEVICE2PC);
    ASSERT_TRUE(page);
    choose(page->srcSelect()->srcDevList(), kPhone);
    page->srcSelect()->desLocal()->onSelected({qpath(pc)});
    tickOnly(page, {DT_Photo});
    shoot(QStringLiteral("oneclick-export-prepare"));
    C1ClickResultPage* result = transfer(page, QStringLiteral("oneclick-export-progress"));
    ASSERT_TRUE(result);
    EXPECT_FALSE(progressTitle.isEmpty());

    fs::path exported;
    for (const fs::directory_entry& entry : fs::directory_iterator(pc))
        exported = entry.path() / "Photos";
    // Every photo of the phone arrives once, in an album or not, as the phone holds it.
    EXPECT_EQ(filesIn(exported), filesIn(iphone / "Photos" / "files"));
    const Files arrived = filesIn(exported);
    ASSERT_FALSE(arrived.empty());
    EXPECT_EQ(result->totalCount(), static_cast<int>(arrived.size()));
    shoot(QStringLiteral("oneclick-export-result"));
    complete(result);
}

TEST_P(OneClickFlowLook, SongsFromThePhoneToTheTablet)
{
    const auto before = filesIn(ipad / "Music" / "files");
    const auto songs = filesIn(iphone / "Music" / "files");
    ASSERT_FALSE(songs.empty());
    C1ClickPreparePage* page = openDirection(TRANS_DEVICE2DEVICE);
    ASSERT_TRUE(page);
    choose(page->srcSelect()->srcDevList(), kPhone);
    EXPECT_EQ(page->srcSelect()->desDevList()->currentDevice(), kTablet);
    tickOnly(page, {DT_MusicAllSong});
    shoot(QStringLiteral("oneclick-copy-prepare"));
    C1ClickResultPage* result = transfer(page, QStringLiteral("oneclick-copy-progress"));
    ASSERT_TRUE(result);

    // Every song of the phone arrives exactly once more on the tablet, as the phone holds it,
    // also those its playlists hold.
    const std::multiset<std::string> had = contents(before);
    const std::multiset<std::string> has = contents(filesIn(ipad / "Music" / "files"));
    EXPECT_EQ(has.size(), had.size() + songs.size());
    for (const auto& [name, file] : songs)
        EXPECT_EQ(has.count(file.bytes), had.count(file.bytes) + 1) << name;
    EXPECT_EQ(result->totalCount(), static_cast<int>(songs.size()));
    complete(result);
}

// The tablet unplugged while the result of a copy onto it shows: View,
// which shows where the songs went on the tablet, is greyed, and a click on
// it shows nothing.
TEST_P(OneClickFlowLook, TheTabletUnpluggedWhileItsResultShowsGreysView)
{
    C1ClickPreparePage* page = openDirection(TRANS_DEVICE2DEVICE);
    ASSERT_TRUE(page);
    choose(page->srcSelect()->srcDevList(), kPhone);
    choose(page->srcSelect()->desDevList(), kTablet);
    tickOnly(page, {DT_MusicAllSong});
    QPointer<C1ClickResultPage> result = transferWithoutCopy(page);
    ASSERT_TRUE(result);
    ASSERT_GT(result->totalCount(), 0);
    EXPECT_TRUE(result->viewButton()->isEnabled());

    popups->answerNext(testsupport::PopupAnswer::press(QStringLiteral("OkButton")));
    const fs::path away = program.devicesRoot().parent_path() / "unplugged iPad";
    fs::rename(ipad, away);
    ASSERT_TRUE(testsupport::waitUntil([] { return CUIController::instance()->getDevList(-1).size() == 1; }));
    ASSERT_TRUE(result);
    EXPECT_TRUE(testsupport::waitUntil([&] { return !result->viewButton()->isEnabled(); }));
    testsupport::clickAt(result->viewButton());
    QCoreApplication::processEvents();
    EXPECT_FALSE(QToolTip::isVisible());
    shoot(QStringLiteral("oneclick-result-destination-unplugged"));
    fs::rename(away, ipad);
    ASSERT_TRUE(testsupport::waitUntil([] { return CUIController::instance()->getDevList(-1).size() == 2; }));
}

TEST_P(OneClickFlowLook, SongsFromAPcFolderToThePhone)
{
    const fs::path pc = testsupport::makeTempDir("pc");
    const Files songs = {{"From PC one.mp3", {testsupport::songBytes(150000, 7)}},
                         {"From PC two.mp3", {testsupport::songBytes(90000, 8)}}};
    for (const auto& [name, file] : songs)
        testsupport::writeFileBytes(pc / name, file.bytes);
    testsupport::writeFileBytes(pc / "notes.txt", "plain text");
    C1ClickPreparePage* page = openDirection(TRANS_PC2DEVICE);
    ASSERT_TRUE(page);
    page->srcSelect()->srcLocal()->onSelected({qpath(pc)});
    choose(page->srcSelect()->desDevList(), kPhone);
    tickOnly(page, {DT_MusicAllSong});
    shoot(QStringLiteral("oneclick-import-prepare"));
    C1ClickResultPage* result = transfer(page, QStringLiteral("oneclick-import-progress"));
    ASSERT_TRUE(result);

    Files arrived;
    for (const auto& [name, file] : filesIn(iphone / "Music" / "files"))
        if (name.rfind("From PC ", 0) == 0)
            arrived[name] = file;
    EXPECT_EQ(arrived, songs);
    EXPECT_EQ(result->totalCount(), 2);
    EXPECT_EQ(result->failedCount(), 1) << "the text file, which nothing takes, is named";
    complete(result);
}

// Songs of every kind from a PC folder onto the phone: 1-Click asks before
// it converts, as the Music page does, and Return answers Transcode. The
// MP3, FLAC and OGG songs arrive as they are and the WMA as MP3; the MIDI
// file, which nothing here converts, and the text file are named with their
// reasons. The phone's Music page lists what arrived, with its bytes.
TEST_P(OneClickFlowLook, SongsOfEveryKindFromAPcFolderAfterTheQuestion)
{
    const fs::path pc = songFolder();
    const auto [page, countBefore, bytesBefore] = songsFromByTheButton(pc);
    ASSERT_TRUE(page);
    answerQuestionWith(Qt::Key_Return, QStringLiteral("oneclick-convert-question"));
    const int asked = popups->count();
    C1ClickResultPage* result = transfer(page, QStringLiteral("oneclick-songs-progress"));
    ASSERT_TRUE(result);
    ASSERT_EQ(popups->count(), asked + 1) << "asked once";
    EXPECT_EQ(popups->seen()[asked].text,
              QObject::tr("Some files need to be converted before transferring to play on the device. (Those files "
                          "won't be transferred if skipping)"));

    qint64 bytes = 0;
    for (const char* name : {"Song MP3.mp3", "Song FLAC.flac", "Song OGG.ogg", "Song WMA.mp3"}) {
        const fs::path file = iphone / "Music" / "files" / name;
        ASSERT_TRUE(fs::is_regular_file(file)) << name << "; " << failures(result->operationId());
        bytes += static_cast<qint64>(fs::file_size(file));
        if (fs::exists(pc / name)) {
            EXPECT_EQ(testsupport::readFileBytes(file), testsupport::readFileBytes(pc / name)) << name;
        }
    }
    EXPECT_EQ(result->totalCount(), 4);
    const QString music = fileTypeInfoByType(DT_MusicAllSong).displayName;
    EXPECT_EQ(failedRows(*result), (QStringList{QLatin1Char('|') + qpath(pc / "notes.txt") + QLatin1Char('|')
                                                    + QObject::tr("not taken: unknown type"),
                                                music + QLatin1Char('|') + qpath(pc / "Tune.mid") + QLatin1Char('|')
                                                    + QObject::tr("cannot be converted")}));
    shoot(QStringLiteral("oneclick-songs-result"));
    complete(result);
    CCategoryPage* shown = program.showGridOf(kPhone);
    EXPECT_TRUE(testsupport::waitUntil([&] { return songsOnPage(shown).first == countBefore + 4; }));
    EXPECT_EQ(songsOnPage(shown), std::make_pair(countBefore + 4, bytesBefore + bytes));
}

// Ringtones in Matroska (sound alone) in a PC folder, beside a Matroska
// video: 1-Click counts them among the songs, asks before it converts them
// as it asks for songs (naming files, not videos) and brings them as MP3s;
// the phone's Music page lists one under its title, the untagged one under
// its file's name. The video, of Movies, which was not ticked, stays.
TEST_P(OneClickFlowLook, AMatroskaRingtoneFromAPcFolderIsListedOnTheMusicPageByItsTitle)
{
    const fs::path pc = testsupport::makeTempDir("pc");
    ASSERT_TRUE(testsupport::makeSoundOnlyMatroska(pc / "Ring.mkv", {"Ring Title", "Ring Artist", "Ring Album"}));
    ASSERT_TRUE(testsupport::makeSoundOnlyMatroska(pc / "Untagged Tone.mkv"));
    ASSERT_TRUE(testsupport::makeFileOfItsKind(pc / "clip.mkv"));
    const SongsStart start = songsFromByTheButton(pc);
    C1ClickPreparePage* page = start.page;
    ASSERT_TRUE(page);
    const int countBefore = start.countBefore;
    answerQuestionWith(Qt::Key_Return, QStringLiteral("oneclick-ringtone-question"));
    const int asked = popups->count();
    C1ClickResultPage* result = transfer(page, QStringLiteral("oneclick-ringtone-progress"));
    ASSERT_TRUE(result);
    ASSERT_EQ(popups->count(), asked + 1) << "asked once";
    EXPECT_EQ(popups->seen()[asked].text, transcodeQuestionText(true));
    EXPECT_EQ(result->totalCount(), 2) << failures(result->operationId());
    EXPECT_EQ(result->typeCounts(), (QMap<int, int>{{DT_MusicAllSong, 2}}));
    EXPECT_FALSE(result->hasFailed());
    for (const char* name : {"Ring.mp3", "Untagged Tone.mp3"})
        EXPECT_TRUE(fs::is_regular_file(iphone / "Music" / "files" / name)) << name;
    shoot(QStringLiteral("oneclick-ringtone-result"));
    complete(result);
    CCategoryPage* shown = program.showGridOf(kPhone);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(testsupport::waitUntil([&] { return songsOnPage(shown).first == countBefore + 2; }));
    const QStringList listed = namesOnPage(shown->detailPage()->pageOfType(DT_Music));
    for (const char* title : {"Ring Title", "Untagged Tone"})
        EXPECT_TRUE(listed.contains(QString::fromUtf8(title))) << title << ": " << listed.join(", ").toStdString();
    EXPECT_FALSE(listed.contains(QStringLiteral("clip")));
}

// A PC folder as a Mac leaves it: photos and songs, each with the file a
// Mac writes beside it ("._name"), the Finder's view settings (.DS_Store)
// in every folder, thumbnail copies of the photos (.thumbnails) and a
// checkout's store holding a picture (.git). 1-Click brings each photo and
// song once, the hidden photo too, and nothing else: none of the rest is
// stored or named.
TEST_P(OneClickFlowLook, AFolderAsAMacLeavesItBringsEachPhotoAndSongOnce)
{
    const fs::path pc = testsupport::makeTempDir("pc");
    const std::map<std::string, std::string> photos = {{"Photos/IMG_0001.jpg", testsupport::photoBytes(120000, 31)},
                                                       {"Photos/IMG_0002.png", testsupport::photoBytes(80000, 32)},
                                                       {"Photos/.IMG_0003.jpg", testsupport::photoBytes(60000, 33)}};
    const std::map<std::string, std::string> songs = {{"Music/Song One.mp3", testsupport::songBytes(150000, 34)},
                                                      {"Music/Album/Song Two.mp3", testsupport::songBytes(90000, 35)}};
    unsigned seed = 40;
    for (const auto* files : {&photos, &songs}) {
        for (const auto& [name, bytes] : *files) {
            const fs::path file = pc / name;
            testsupport::writeFileBytes(file, bytes);
            testsupport::writeFileBytes(file.parent_path() / ("._" + file.filename().string()),
                                        testsupport::appleDoubleFile());
            testsupport::writeFileBytes(file.parent_path() / ".DS_Store", testsupport::dsStoreFile());
            if (files == &photos)
                testsupport::writeFileBytes(file.parent_path() / ".thumbnails/normal" / file.filename(),
                                            testsupport::photoBytes(4000, ++seed));
        }
    }
    testsupport::writeFileBytes(pc / ".DS_Store", testsupport::dsStoreFile());
    testsupport::writeFileBytes(pc / ".git/HEAD", "ref: refs/heads/main\n");
    testsupport::writeFileBytes(pc / ".git/lfs/objects/cover.jpg", testsupport::photoBytes(9000, 50));
    const std::multiset<std::string> photosBefore = stored(iphone, DT_Photo);
    const std::multiset<std::string> songsBefore = stored(iphone, DT_MusicAllSong);

    C1ClickPreparePage* page = openDirection(TRANS_PC2DEVICE);
    ASSERT_TRUE(page);
    page->srcSelect()->srcLocal()->onSelected({qpath(pc)});
    choose(page->srcSelect()->desDevList(), kPhone);
    tickOnly(page, {DT_Photo, DT_MusicAllSong});
    C1ClickResultPage* result = transfer(page, QStringLiteral("oneclick-mac-folder-progress"));
    ASSERT_TRUE(result);

    std::multiset<std::string> photosAfter = photosBefore;
    for (const auto& [name, bytes] : photos)
        photosAfter.insert(bytes);
    std::multiset<std::string> songsAfter = songsBefore;
    for (const auto& [name, bytes] : songs)
        songsAfter.insert(bytes);
    EXPECT_TRUE(stored(iphone, DT_Photo) == photosAfter) << failures(result->operationId());
    EXPECT_TRUE(stored(iphone, DT_MusicAllSong) == songsAfter) << failures(result->operationId());
    EXPECT_EQ(result->typeCounts(), (QMap<int, int>{{DT_Photo, 3}, {DT_MusicAllSong, 2}}));
    EXPECT_EQ(failedRows(*result), QStringList());
    shoot(QStringLiteral("oneclick-mac-folder-result"));
    complete(result);
}

// An MP4 of sound alone (a voice memo a phone recorded) in a PC folder,
// beside an MP4 video: 1-Click counts it among the songs and stores it as it
// is, without asking about a conversion, under a song's extension (M4A);
// the phone's Music page lists it with its bytes. The video, of Movies,
// which was not ticked, stays.
TEST_P(OneClickFlowLook, AnMp4OfSoundAloneFromAPcFolderIsStoredAsItIsAmongTheSongs)
{
    const fs::path pc = testsupport::makeTempDir("pc");
    ASSERT_TRUE(testsupport::makeSoundOnlyVideoFile(pc / "Voice Memo.mp4", {"Memo Title", "", ""}));
    ASSERT_TRUE(testsupport::makeFileOfItsKind(pc / "clip.mp4"));
    const auto [page, countBefore, bytesBefore] = songsFromByTheButton(pc);
    ASSERT_TRUE(page);
    const int asked = popups->count();
    C1ClickResultPage* result = transfer(page, QStringLiteral("oneclick-memo-progress"));
    ASSERT_TRUE(result);
    EXPECT_EQ(popups->count(), asked) << "nothing to convert, nothing asked";
    EXPECT_EQ(result->typeCounts(), (QMap<int, int>{{DT_MusicAllSong, 1}})) << failures(result->operationId());
    EXPECT_FALSE(result->hasFailed());
    const fs::path stored = iphone / "Music" / "files" / "Voice Memo.m4a";
    ASSERT_TRUE(fs::is_regular_file(stored));
    EXPECT_EQ(testsupport::readFileBytes(stored), testsupport::readFileBytes(pc / "Voice Memo.mp4"));
    complete(result);
    CCategoryPage* shown = program.showGridOf(kPhone);
    ASSERT_TRUE(shown);
    const qint64 bytes = static_cast<qint64>(fs::file_size(stored));
    EXPECT_TRUE(testsupport::waitUntil([&] { return songsOnPage(shown).first == countBefore + 1; }));
    EXPECT_EQ(songsOnPage(shown), std::make_pair(countBefore + 1, bytesBefore + bytes));
    EXPECT_TRUE(namesOnPage(shown->detailPage()->pageOfType(DT_Music)).contains(QStringLiteral("Memo Title")));
}

// What 1-Click leaves out of a PC folder instead of converting it is named
// with the reason: Esc on the question skips it; with the setting that
// leaves such files out nothing is asked. A folder whose every song would
// need converting (or cannot be converted) ends on the result naming each,
// never on the page of nothing found, and nothing reaches the phone.
TEST_P(OneClickFlowLook, SongsLeftOutOfAPcFolderAreNamedWithTheReason)
{
    struct Case
    {
        const char* setting;
        LeftOutReason reason;
        bool onlyLeftOut; // every song of the folder needs converting, or cannot be
    };
    const QString music = fileTypeInfoByType(DT_MusicAllSong).displayName;
    for (const Case& c :
         {Case{"1", LeftOutReason::ConversionSkipped, false}, Case{"0", LeftOutReason::ConversionsOff, false},
          Case{"1", LeftOutReason::ConversionSkipped, true}, Case{"0", LeftOutReason::ConversionsOff, true}}) {
        SCOPED_TRACE(std::string(c.setting) + (c.onlyLeftOut ? " every song left out" : " a mixed folder"));
        const fs::path pc = c.onlyLeftOut ? folderOfKinds({"Song WMA.wma", "Older WMA.wma"}) : songFolder();
        if (c.onlyLeftOut && c.reason == LeftOutReason::ConversionsOff) {
            EXPECT_TRUE(testsupport::makeFileOfItsKind(pc / "Tune.mid"));
        }
        CConfigFile::setValue(QStringLiteral("type"), QLatin1String(c.setting), QStringLiteral("TRANSCODING"));
        const std::multiset<std::string> songsBefore = stored(iphone, DT_MusicAllSong);
        C1ClickPreparePage* page = songsFrom(pc);
        ASSERT_TRUE(page);
        const bool asks = c.reason == LeftOutReason::ConversionSkipped;
        if (asks)
            answerQuestionWith(Qt::Key_Escape, QStringLiteral("oneclick-convert-skip"));
        const int before = popups->count();
        C1ClickResultPage* result = c.onlyLeftOut ? transferWithoutCopy(page)
                                                  : transfer(page, QStringLiteral("oneclick-songs-skip-progress"));
        ASSERT_TRUE(result);
        EXPECT_EQ(popups->count(), before + (asks ? 1 : 0));
        const QString wma = music + QLatin1Char('|') + qpath(pc / "Song WMA.wma") + QLatin1Char('|');
        EXPECT_TRUE(failedRows(*result).contains(wma + leftOutReasonText(c.reason)))
            << failedRows(*result).join(QStringLiteral("; ")).toStdString();
        if (c.onlyLeftOut) {
            QStringList named = failedRows(*result);
            named.sort();
            QStringList expected{wma + leftOutReasonText(c.reason), music + QLatin1Char('|')
                                                                        + qpath(pc / "Older WMA.wma") + QLatin1Char('|')
                                                                        + leftOutReasonText(c.reason)};
            if (fs::exists(pc / "Tune.mid"))
                expected << music + QLatin1Char('|') + qpath(pc / "Tune.mid") + QLatin1Char('|')
                                + QObject::tr("cannot be converted");
            expected.sort();
            EXPECT_EQ(named, expected);
            EXPECT_EQ(result->totalCount(), 0);
            EXPECT_TRUE(result->failedLabel()->isVisible());
            shoot(QStringLiteral("oneclick-songs-all-left-out"));
        } else {
            EXPECT_EQ(result->totalCount(), 3);
            EXPECT_EQ(result->failedCount(), 3);
        }
        complete(result);
        EXPECT_FALSE(fs::exists(iphone / "Music" / "files" / "Song WMA.mp3"));
        if (c.onlyLeftOut) {
            EXPECT_EQ(stored(iphone, DT_MusicAllSong), songsBefore) << "nothing reaches the phone";
        }
    }
}

// The phone unplugged while 1-Click brings the songs of a PC folder (the
// WMA skipped): the notice names it, and only what the phone holds when it
// comes back counts as transferred; every other file is named.
TEST_P(OneClickFlowLook, APcFolderOfSongsUntilThePhoneIsUnplugged)
{
    const fs::path pc = songFolder();
    const std::multiset<std::string> before = stored(iphone, DT_MusicAllSong);
    C1ClickPreparePage* page = songsFrom(pc);
    ASSERT_TRUE(page);
    answerQuestionWith(Qt::Key_Escape, QStringLiteral("oneclick-convert-question-unplug"));
    const fs::path away = program.devicesRoot().parent_path() / "unplugged iPhone";
    // The copy holds once more bytes than the largest song have gone: after the first song, before the last.
    std::uintmax_t largest = 0;
    for (const char* name : {"Song MP3.mp3", "Song FLAC.flac", "Song OGG.ogg"})
        largest = std::max(largest, fs::file_size(pc / name));
    // The phone goes once the first song is on it.
    C1ClickResultPage* result = transferUntilUnplugged(
        page, static_cast<int64_t>(largest) + 1, [&] { return stored(iphone, DT_MusicAllSong).size() > before.size(); },
        iphone, away, QStringLiteral("oneclick-songs-unplugged-notice"));
    ASSERT_TRUE(result);
    ASSERT_TRUE(testsupport::waitUntil([] { return CUIController::instance()->getDevList(-1).size() == 1; }))
        << "the phone leaves the window";
    // The notice comes when the transfer saw the phone go; a transfer that
    // ended first has named its failed files. The first popup is the question.
    const std::vector<testsupport::SeenPopup> seen = popups->seen();
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_TRUE(seen[i].text.contains(QStringLiteral("Demo iPhone"))) << seen[i].text.toStdString();
    shoot(QStringLiteral("oneclick-songs-unplugged-result"));

    fs::rename(away, iphone);
    ASSERT_TRUE(testsupport::waitUntil([] { return CUIController::instance()->getDevList(-1).size() == 2; }));
    const std::multiset<std::string> after = stored(iphone, DT_MusicAllSong);
    EXPECT_EQ(result->totalCount(), static_cast<int>(after.size() - before.size()))
        << "counted as transferred is what the phone holds";
    EXPECT_EQ(result->failedCount() + result->totalCount(), 6) << "every file of the folder is counted or named";
    EXPECT_LT(result->totalCount(), 3) << "the songs after the unplug are not counted";
}

// A contact whose picture file went missing on the phone: the export
// names it failed, the result page says that one item failed and its
// report names the contact; every other contact is on the page.
TEST_P(OneClickFlowLook, AContactWhosePictureIsMissingFailsByNameOnTheResult)
{
    std::list<CKvID> contacts; // one segment each: the keys
    ASSERT_EQ(DevBridge_GetChildren(CKvID(kPhone) + CKvID(DT_Contact), L"", &contacts, CKvID(0)), 0u);
    ASSERT_GT(contacts.size(), 1u);
    const CKvID gone = CKvID(kPhone) + CKvID(DT_Contact) + contacts.front();
    std::list<CKvVarValue> name;
    ASSERT_EQ(DevBridge_GetAttributes(gone, {L"A_NAME"}, &name), 0u);
    ASSERT_EQ(DevBridge_SetAttributes(gone, {L"IMAGE"}, {CKvVarValue(CKvID("\x89PNG picture", 12))}), 0u);
    ASSERT_EQ(DevBridge_Commit(gone), 0u);
    // That picture's file leaves the phone's folder behind the library's
    // back; the other contacts keep theirs.
    const std::set<fs::path> picture = [&] {
        std::set<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(iphone / "Contacts"))
            if (entry.is_regular_file() && entry.path().parent_path().filename() == "files"
                && testsupport::readFileBytes(entry.path()) == std::string("\x89PNG picture", 12))
                files.insert(entry.path());
        return files;
    }();
    ASSERT_EQ(picture.size(), 1u);
    fs::remove(*picture.begin());

    const fs::path pc = testsupport::makeTempDir("pc");
    C1ClickPreparePage* page = openDirection(TRANS_DEVICE2PC);
    ASSERT_TRUE(page);
    choose(page->srcSelect()->srcDevList(), kPhone);
    page->srcSelect()->desLocal()->onSelected({qpath(pc)});
    tickOnly(page, {DT_Contact});
    C1ClickResultPage* result = transfer(page, QStringLiteral("oneclick-contacts-progress"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->failedCount(), 1);
    EXPECT_EQ(result->totalCount(), static_cast<int>(contacts.size()) - 1);
    EXPECT_TRUE(result->failedLabel()->isVisible());
    shoot(QStringLiteral("oneclick-contacts-result"));
    // "Details" lists the failed contact in the program and writes the report.
    QStringList listed;
    for (const QString& row : detailsOf(result, QStringLiteral("oneclick-failed-files")))
        listed << row.section(QLatin1Char('|'), 1, 1);
    const QStringList report = QString::fromUtf8(
                                   testsupport::readFileBytes(CTranRltBase::reportPath().toStdString()).c_str())
                                   .split(QStringLiteral("\r\n"));
    EXPECT_EQ(listed, QStringList{QString::fromWCharArray(name.front().wstr())});
    ASSERT_GE(report.size(), 3);
    EXPECT_TRUE(report[2].endsWith(QString::fromWCharArray(name.front().wstr()))) << report[2].toStdString();

    fs::path exported;
    for (const fs::directory_entry& entry : fs::directory_iterator(pc))
        exported = entry.path() / "Contacts" / "contact.html";
    ContactMaps read;
    ASSERT_EQ(CKvContactsParser().ParserContacts(exported.wstring(), read, nullptr, ContactPhotos::Skip), 0u);
    EXPECT_EQ(read.contacts.size(), contacts.size() - 1);
    complete(result);
}

// The media categories an export and a restore carry as files.
const std::vector<int> kFileTypes = {DT_MusicAllSong, DT_Ringtone, DT_VoiceMemo, DT_Movies, DT_PodCast, DT_Photo};

// The whole phone out to a PC folder, then that export back onto an empty
// device: every item arrives once, files byte for byte, contacts with their
// pictures, and each category's page of the new device lists the phone's
// count; voice mail and messages go out but cannot go back, and are named.
// An export keeps no albums and no playlists (each item once, in its
// category's folder), so the restored device has none. (The 1-Click
// Transfer offers no bookmarks.)
TEST_P(OneClickFlowLook, TheWholePhoneOutToAPcFolderAndBackOntoAnEmptyDevice)
{
    testsupport::FixtureDevice blank(program.devicesRoot() / "Empty iPhone", kBlank, "Empty iPhone");
    blank.write();
    ASSERT_TRUE(testsupport::waitUntil([] { return CUIController::instance()->getDevList(-1).size() == 3; }));

    const fs::path pc = testsupport::makeTempDir("pc");
    C1ClickPreparePage* out = openDirection(TRANS_DEVICE2PC);
    ASSERT_TRUE(out);
    choose(out->srcSelect()->srcDevList(), kPhone);
    out->srcSelect()->desLocal()->onSelected({qpath(pc)});
    tickAll(out);
    C1ClickResultPage* exported = transfer(out, QStringLiteral("oneclick-backup-progress"));
    ASSERT_TRUE(exported);
    shoot(QStringLiteral("oneclick-backup-result"));
    const fs::path folder = exportFolderIn(pc);
    ASSERT_FALSE(folder.empty());
    for (int type : kFileTypes)
        EXPECT_EQ(contents(filesIn(folder / testsupport::DeviceFixture::typeFolder(type))), stored(iphone, type))
            << "exported " << type;
    // The count is of items: a file each, and the records of each page.
    int items = recordCount(kPhone, DT_Contact) + recordCount(kPhone, DT_Note);
    int unrestorable = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string parent = entry.path().parent_path().filename().string();
        if (entry.is_regular_file() && parent != "Image" && entry.path().extension() != ".html")
            ++items;
        unrestorable += entry.is_regular_file() && (parent == "Voicemail" || parent == "Messages");
    }
    EXPECT_EQ(exported->totalCount(), items) << "the count says what was written";
    EXPECT_EQ(exported->failedCount(), 0) << failures(exported->operationId());
    EXPECT_GT(unrestorable, 0) << "voice mail and messages are exported too";
    complete(exported);

    C1ClickPreparePage* in = openDirection(TRANS_PC2DEVICE);
    ASSERT_TRUE(in);
    in->srcSelect()->srcLocal()->onSelected({qpath(folder)});
    choose(in->srcSelect()->desDevList(), kBlank);
    tickAll(in);
    C1ClickResultPage* restored = transfer(in, QStringLiteral("oneclick-restore-progress"));
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->failedCount(), unrestorable) << "voice mail and messages cannot go back, and are named";
    shoot(QStringLiteral("oneclick-restore-result"));
    complete(restored);

    const fs::path blankFolder = program.devicesRoot() / "Empty iPhone";
    for (int type : kFileTypes)
        EXPECT_EQ(stored(blankFolder, type), stored(iphone, type)) << "restored " << type;
    for (int type : {DT_Contact, DT_Note})
        EXPECT_EQ(recordCount(kBlank, type), recordCount(kPhone, type)) << "restored " << type;
    EXPECT_FALSE(contactPictures(kPhone).empty());
    EXPECT_EQ(contactPictures(kBlank), contactPictures(kPhone));
    EXPECT_TRUE(TransferEnv::containerList(kBlank, DT_Album).empty());
    EXPECT_TRUE(TransferEnv::containerList(kBlank, DT_Music).empty());

    CCategoryPage* phonePages = program.showGridOf(kPhone);
    ASSERT_TRUE(phonePages);
    std::map<int, int> phoneListed;
    for (int type : kFileTypes)
        phoneListed[type] = listedOnPage(phonePages, type);
    for (int type : {DT_Contact, DT_Note})
        phoneListed[type] = listedOnPage(phonePages, type);
    CCategoryPage* blankPages = program.showGridOf(kBlank);
    ASSERT_TRUE(blankPages);
    for (const auto& [type, count] : phoneListed) {
        EXPECT_GT(count, 0) << type;
        EXPECT_EQ(listedOnPage(blankPages, type), count) << "listed on the page of " << type;
    }
}

// A restore folder whose first file (the pictures go first) is larger than
// the device's free space: the songs after it still arrive and are listed on
// their page; the picture is named in the result and in its report.
TEST_P(OneClickFlowLook, ARestoreWhoseFirstFileDoesNotFit)
{
    const fs::path smallFolder = program.devicesRoot() / "Small iPhone";
    testsupport::FixtureDevice small(smallFolder, kBlank, "Small iPhone");
    small.set("Device", "AmountDataAvailable", "1000000");
    small.write();
    ASSERT_TRUE(testsupport::waitUntil([] { return CUIController::instance()->getDevList(-1).size() == 3; }));
    const fs::path folder = testsupport::makeTempDir("pc") / "Exported by Tessarin 20260101";
    testsupport::writeFileBytes(folder / "Photos" / "Big panorama.jpg", testsupport::photoBytes(3000000, 21));
    const Files songs = {{"One.mp3", {testsupport::songBytes(150000, 22)}},
                         {"Two.mp3", {testsupport::songBytes(90000, 23)}}};
    for (const auto& [name, file] : songs)
        testsupport::writeFileBytes(folder / "Music" / name, file.bytes);

    C1ClickPreparePage* in = openDirection(TRANS_PC2DEVICE);
    ASSERT_TRUE(in);
    in->srcSelect()->srcLocal()->onSelected({qpath(folder)});
    choose(in->srcSelect()->desDevList(), kBlank);
    tickAll(in);
    C1ClickResultPage* result = transfer(in, QStringLiteral("oneclick-small-restore-progress"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->totalCount(), 2) << failures(result->operationId());
    EXPECT_EQ(result->failedCount(), 1);
    const QStringList report = writtenReport(*result);
    ASSERT_GE(report.size(), 3);
    EXPECT_TRUE(report[2].endsWith(QStringLiteral("Big panorama.jpg"))) << report[2].toStdString();
    shoot(QStringLiteral("oneclick-small-restore-result"));
    complete(result);

    EXPECT_EQ(filesIn(smallFolder / "Music" / "files"), songs);
    EXPECT_TRUE(filesIn(smallFolder / "Photos" / "files").empty());
    CCategoryPage* pages = program.showGridOf(kBlank);
    ASSERT_TRUE(pages);
    EXPECT_EQ(listedOnPage(pages, DT_MusicAllSong), 2);
    EXPECT_EQ(listedOnPage(pages, DT_Photo), 0);
}

// Photos and songs to the other device: every album and playlist of the
// phone is on the tablet once, the tablet's own of its name holding the
// phone's members beside its own, and the tablet's pages, shown before the
// copy, list what arrived without a Refresh.
TEST_P(OneClickFlowLook, PhotosAndSongsToTheTabletWithTheirAlbumsAndPlaylists)
{
    CCategoryPage* tabletPages = program.showGridOf(kTablet);
    ASSERT_TRUE(tabletPages);
    const int photosBefore = listedOnPage(tabletPages, DT_Photo);
    const int songsBefore = listedOnPage(tabletPages, DT_MusicAllSong);
    ASSERT_GE(photosBefore, 0);
    program.devicePage().switchBar()->oneClickButton()->click();
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return program.devicePage().pageStack()->currentIndex() == CDevMgrPage::OneClick; }));

    // The tablet's own albums and playlists bear the same names: the copies enter theirs.
    const std::vector<TransferEnv::Container> albumsBefore = TransferEnv::containerList(kTablet, DT_Album);
    const std::vector<TransferEnv::Container> listsBefore = TransferEnv::containerList(kTablet, DT_Music);
    C1ClickPreparePage* page = openDirection(TRANS_DEVICE2DEVICE);
    ASSERT_TRUE(page);
    choose(page->srcSelect()->srcDevList(), kPhone);
    choose(page->srcSelect()->desDevList(), kTablet);
    tickOnly(page, {DT_Photo, DT_Album, DT_MusicAllSong});
    C1ClickResultPage* result = transfer(page, QStringLiteral("oneclick-albums-progress"));
    ASSERT_TRUE(result);
    complete(result);

    for (const auto& [type, before] : {std::pair{int(DT_Album), albumsBefore}, std::pair{int(DT_Music), listsBefore}}) {
        SCOPED_TRACE(type);
        const std::vector<TransferEnv::Container> sources = TransferEnv::containerList(kPhone, type);
        ASSERT_FALSE(sources.empty());
        EXPECT_EQ(sortedContainers(TransferEnv::containerList(kTablet, type)), enteredInto(before, sources))
            << "each name once, holding its own members and the phone's";
    }
    const int photos = static_cast<int>(stored(iphone, DT_Photo).size());
    const int songs = static_cast<int>(stored(iphone, DT_MusicAllSong).size());
    EXPECT_EQ(result->totalCount(), photos + songs) << "each item counted once";
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return listedOnPage(tabletPages, DT_Photo) == photosBefore + photos
               && listedOnPage(tabletPages, DT_MusicAllSong) == songsBefore + songs;
    })) << listedOnPage(tabletPages, DT_Photo)
        << " photos, " << listedOnPage(tabletPages, DT_MusicAllSong) << " songs";
}

// The tablet taken away while the songs go over: the disconnect notice,
// nothing counted that is not on the tablet when it comes back, the phone
// untouched.
TEST_P(OneClickFlowLook, TheTabletUnpluggedDuringACopy)
{
    const Files songs = filesIn(iphone / "Music" / "files");
    const std::multiset<std::string> before = stored(ipad, DT_MusicAllSong);
    C1ClickPreparePage* page = openDirection(TRANS_DEVICE2DEVICE);
    ASSERT_TRUE(page);
    choose(page->srcSelect()->srcDevList(), kPhone);
    choose(page->srcSelect()->desDevList(), kTablet);
    tickOnly(page, {DT_MusicAllSong});
    const fs::path away = program.devicesRoot().parent_path() / "unplugged iPad";
    // The tablet goes after two songs.
    C1ClickResultPage* result = transferUntilUnplugged(
        page, static_cast<int64_t>(songs.begin()->second.bytes.size()) * 2 + 1,
        [&] { return stored(ipad, DT_MusicAllSong).size() >= before.size() + 2; }, ipad, away,
        QStringLiteral("oneclick-unplugged-notice"));
    ASSERT_TRUE(result);
    ASSERT_GE(popups->count(), 1);
    EXPECT_TRUE(popups->seen()[0].text.contains(QStringLiteral("Demo iPad"))) << popups->seen()[0].text.toStdString();
    // View, which shows where the songs went on the tablet, is greyed; a click on it shows nothing.
    EXPECT_FALSE(result->viewButton()->isEnabled());
    testsupport::clickAt(result->viewButton());
    QCoreApplication::processEvents();
    EXPECT_FALSE(QToolTip::isVisible());
    shoot(QStringLiteral("oneclick-unplugged-result"));

    fs::rename(away, ipad);
    ASSERT_TRUE(testsupport::waitUntil([] { return CUIController::instance()->getDevList(-1).size() == 2; }));
    const std::multiset<std::string> after = stored(ipad, DT_MusicAllSong);
    EXPECT_EQ(result->totalCount(), static_cast<int>(after.size() - before.size()))
        << "counted as copied is what the tablet holds";
    EXPECT_GT(result->failedCount(), 0);
    EXPECT_EQ(result->failedCount() + result->totalCount(), static_cast<int>(songs.size()));
    EXPECT_EQ(filesIn(iphone / "Music" / "files"), songs) << "the phone is untouched";
    // Not a success: the page says the tablet went, and each song not stored is named with that reason.
    EXPECT_EQ(result->end(), TransferEnd::DestinationLost);
    EXPECT_EQ(result->pictureFile(), QStringLiteral("../res/transfer/ipad_stopped.png"));
    EXPECT_EQ(result->failedLabel()->text(),
              transferLostTipText(QStringLiteral("Demo iPad"), result->totalCount(), result->failedCount()));
    for (const FailedFile& file : result->failedFiles())
        EXPECT_EQ(file.reason, failReasonText(FailReason::DeviceLost)) << file.name.toStdString();
}

// The window busy when a device's removal is reported: the copy, which
// waits a few seconds at most for the report to be heard, has ended on the
// lost device before the report reaches it. The notice names that device all
// the same, once, whether it was the tablet the songs went to or the phone
// they came from.
TEST_P(OneClickFlowLook, TheTabletUnpluggedWhileTheWindowIsBusy)
{
    unplugWhileTheWindowIsBusy(ipad, QStringLiteral("Demo iPad"), TransferEnd::DestinationLost,
                               QStringLiteral("oneclick-unplugged-late-notice"));
}

TEST_P(OneClickFlowLook, ThePhoneUnpluggedWhileTheWindowIsBusy)
{
    unplugWhileTheWindowIsBusy(iphone, QStringLiteral("Demo iPhone"), TransferEnd::SourceLost,
                               QStringLiteral("oneclick-source-unplugged-late-notice"));
}

// A folder exported from a device that held a song stored without an
// extension (as copies between devices stored them): 1-Click takes nothing
// from it and says so on a result page that names the file with its reason
// in Details, never on a page of "0 files" that names none.
TEST_P(OneClickFlowLook, AnExportedSongWithoutExtensionIsNamedAsNotTaken)
{
    const fs::path folder = testsupport::makeTempDir("pc") / "Exported by Tessarin 20260102";
    fs::create_directories(folder / "Music");
    ASSERT_TRUE(testsupport::makeFileOfItsKind(folder / "Music" / "Tone 12.mp3"));
    fs::rename(folder / "Music" / "Tone 12.mp3", folder / "Music" / "Tone 12");
    const std::multiset<std::string> before = stored(iphone, DT_MusicAllSong);
    C1ClickPreparePage* page = openDirection(TRANS_PC2DEVICE);
    ASSERT_TRUE(page);
    page->srcSelect()->srcLocal()->onSelected({qpath(folder)});
    choose(page->srcSelect()->desDevList(), kPhone);
    tickAll(page);
    C1ClickPageWizard* wizard = tiles().wizard();
    QTest::mouseClick(page->transferArea()->button(), Qt::LeftButton);
    // The flow ends on a result page, or on the page that found nothing.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        QWidget* shown = wizard->pages()->currentWidget();
        return qobject_cast<C1ClickResultPage*>(shown) || qobject_cast<CNoItemTransPage*>(shown);
    }));
    auto* result = qobject_cast<C1ClickResultPage*>(wizard->pages()->currentWidget());
    ASSERT_TRUE(result) << "a page of 0 files, naming nothing";
    EXPECT_EQ(result->totalCount(), 0);
    EXPECT_EQ(result->failedCount(), 1);
    EXPECT_TRUE(result->failedLabel()->isVisible());
    shoot(QStringLiteral("oneclick-not-taken-result"));
    const QStringList rows = detailsOf(result, QStringLiteral("oneclick-not-taken-details"));
    ASSERT_EQ(rows.size(), 1);
    const QStringList cells = rows[0].split(QLatin1Char('|'));
    EXPECT_EQ(cells.value(1), QStringLiteral("Tone 12")) << rows[0].toStdString();
    EXPECT_EQ(cells.value(2), QObject::tr("not taken: unknown type")) << rows[0].toStdString();
    complete(result);
    EXPECT_EQ(stored(iphone, DT_MusicAllSong), before) << "nothing reaches the phone";
}

// Photos and videos of the kinds phones and browsers write, from a PC
// folder onto the phone: 1-Click asks before it converts the WebM and 3GP
// videos (Return answers Transcode), which arrive as MP4; the HEIC and WebP
// photos and a hidden one arrive as they are. Every file is stored, none
// is named, and the phone's pages list them.
TEST_P(OneClickFlowLook, PhotosAndVideosOfEveryKindFromAPcFolderAfterTheQuestion)
{
    const fs::path pc = folderOfKinds(
        {"Photo HEIC.heic", "Photo WebP.webp", ".hidden picture.jpg", "Clip WebM.webm", "Clip 3GP.3gp"});
    CCategoryPage* phonePages = program.showGridOf(kPhone);
    ASSERT_TRUE(phonePages);
    const int photosBefore = listedOnPage(phonePages, DT_Photo);
    const int moviesBefore = listedOnPage(phonePages, DT_Movies);
    program.devicePage().switchBar()->oneClickButton()->click();
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return program.devicePage().pageStack()->currentIndex() == CDevMgrPage::OneClick; }));
    C1ClickPreparePage* page = openDirection(TRANS_PC2DEVICE);
    ASSERT_TRUE(page);
    page->srcSelect()->srcLocal()->onSelected({qpath(pc)});
    choose(page->srcSelect()->desDevList(), kPhone);
    tickOnly(page, {DT_Photo, DT_Movies});
    answerQuestionWith(Qt::Key_Return, QStringLiteral("oneclick-videos-convert-question"));
    const int asked = popups->count();
    C1ClickResultPage* result = transfer(page, QStringLiteral("oneclick-photos-videos-progress"));
    ASSERT_TRUE(result);
    ASSERT_EQ(popups->count(), asked + 1) << "asked once";
    EXPECT_EQ(popups->seen()[asked].className, QStringLiteral("CTranscodeQuestion"));

    const std::multiset<std::string> photos = stored(iphone, DT_Photo);
    for (const char* name : {"Photo HEIC.heic", "Photo WebP.webp", ".hidden picture.jpg"})
        EXPECT_EQ(photos.count(testsupport::readFileBytes(pc / name)), 1u)
            << name << " stored as it is; " << failures(result->operationId());
    for (const char* name : {"Clip WebM.mp4", "Clip 3GP.mp4"}) {
        const fs::path file = iphone / "Movies" / "files" / name;
        ASSERT_TRUE(fs::is_regular_file(file)) << name << "; " << failures(result->operationId());
        EXPECT_GT(fs::file_size(file), 0u) << name;
    }
    EXPECT_EQ(result->totalCount(), 5);
    EXPECT_EQ(failedRows(*result), QStringList());
    shoot(QStringLiteral("oneclick-photos-videos-result"));
    complete(result);
    CCategoryPage* shown = program.showGridOf(kPhone);
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return listedOnPage(shown, DT_Photo) == photosBefore + 3 && listedOnPage(shown, DT_Movies) == moviesBefore + 2;
    }));
}

// The phone unplugged while 1-Click brings HEIC and WebP photos and WebM
// and 3GP videos of a PC folder (the videos after the question): only what
// the phone holds when it comes back counts, each file whole; every other
// file is named.
TEST_P(OneClickFlowLook, PhotosAndVideosOfEveryKindUntilThePhoneIsUnplugged)
{
    const std::vector<const char*> names{"Photo HEIC.heic", "Photo WebP.webp", "Clip WebM.webm", "Clip 3GP.3gp"};
    const fs::path pc = folderOfKinds({names[0], names[1], names[2], names[3]});
    const std::multiset<std::string> photosBefore = stored(iphone, DT_Photo);
    const std::multiset<std::string> moviesBefore = stored(iphone, DT_Movies);
    const auto arrivedCount = [&] {
        return stored(iphone, DT_Photo).size() + stored(iphone, DT_Movies).size() - photosBefore.size()
               - moviesBefore.size();
    };
    C1ClickPreparePage* page = openDirection(TRANS_PC2DEVICE);
    ASSERT_TRUE(page);
    page->srcSelect()->srcLocal()->onSelected({qpath(pc)});
    choose(page->srcSelect()->desDevList(), kPhone);
    tickOnly(page, {DT_Photo, DT_Movies});
    answerQuestionWith(Qt::Key_Return, QStringLiteral("oneclick-kinds-question-unplug"));
    std::uintmax_t largest = 0;
    for (const char* name : names)
        largest = std::max(largest, fs::file_size(pc / name));
    const fs::path away = program.devicesRoot().parent_path() / "unplugged iPhone";
    // Unplugged once a file is stored with its record: a file still without
    // one goes with the unplug.
    const int recordsBefore = recordCount(kPhone, DT_Photo) + recordCount(kPhone, DT_Movies);
    const auto recorded = [&] {
        return recordCount(kPhone, DT_Photo) + recordCount(kPhone, DT_Movies) > recordsBefore && arrivedCount() > 0;
    };
    C1ClickResultPage* result = transferUntilUnplugged(page, static_cast<int64_t>(largest) + 1, recorded, iphone, away,
                                                       QStringLiteral("oneclick-kinds-unplugged-notice"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->end(), TransferEnd::DestinationLost);
    shoot(QStringLiteral("oneclick-kinds-unplugged-result"));
    const QStringList rows = detailsOf(result, QStringLiteral("oneclick-kinds-unplugged-details"));
    const int counted = result->totalCount();
    const int failed = result->failedCount();
    complete(result);

    fs::rename(away, iphone);
    ASSERT_TRUE(testsupport::waitUntil([] { return CUIController::instance()->getDevList(-1).size() == 2; }));
    const std::multiset<std::string> photos = stored(iphone, DT_Photo);
    int storedWhole = 0;
    for (const char* name : {names[0], names[1]})
        storedWhole += static_cast<int>(photos.count(testsupport::readFileBytes(pc / name)));
    EXPECT_EQ(static_cast<int>(photos.size() - photosBefore.size()), storedWhole) << "each photo whole or absent";
    EXPECT_EQ(counted, static_cast<int>(arrivedCount())) << "counted is what the phone holds";
    EXPECT_GT(counted, 0);
    EXPECT_LT(counted, 4) << "what came after the unplug is not counted";
    EXPECT_EQ(counted + failed, 4) << "every file counted or named";
    EXPECT_EQ(rows.size(), failed);
    CCategoryPage* shown = program.showGridOf(kPhone);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return listedOnPage(shown, DT_Photo) + listedOnPage(shown, DT_Movies)
               == static_cast<int>(photos.size() + stored(iphone, DT_Movies).size());
    }));
}

// A phone that holds HEIC and WebP photos, as phones' cameras and the web
// give them, exports them to a PC folder (Photos/x.heic, Photos/y.webp), and
// a 1-Click Transfer of that folder brings every one of them onto another
// device, byte for byte, listed on its Photos page.
TEST_P(OneClickFlowLook, HeicAndWebpPhotosOutToAPcFolderAndBackOntoAnotherDevice)
{
    constexpr int kCamera = 3;
    constexpr int kEmpty = 4;
    const fs::path made = folderOfKinds({"IMG_0001.heic", "IMG_0002.heic", "Web 1.webp", "Web 2.webp", "IMG_0003.jpg"});
    testsupport::FixtureDevice camera(program.devicesRoot() / "Camera iPhone", kCamera, "Camera iPhone");
    for (const fs::directory_entry& entry : fs::directory_iterator(made))
        camera.addMedia(DT_Photo, entry.path().filename().string(), testsupport::readFileBytes(entry.path()));
    camera.write();
    testsupport::FixtureDevice empty(program.devicesRoot() / "Empty iPhone", kEmpty, "Empty iPhone");
    empty.write();
    ASSERT_TRUE(testsupport::waitUntil([] { return CUIController::instance()->getDevList(-1).size() == 4; }));
    const fs::path cameraFolder = program.devicesRoot() / "Camera iPhone";
    const fs::path emptyFolder = program.devicesRoot() / "Empty iPhone";
    ASSERT_EQ(stored(cameraFolder, DT_Photo).size(), 5u);

    const fs::path pc = testsupport::makeTempDir("pc");
    C1ClickPreparePage* out = openDirection(TRANS_DEVICE2PC);
    ASSERT_TRUE(out);
    choose(out->srcSelect()->srcDevList(), kCamera);
    out->srcSelect()->desLocal()->onSelected({qpath(pc)});
    tickOnly(out, {DT_Photo});
    C1ClickResultPage* exported = transfer(out, QStringLiteral("oneclick-heic-export-progress"));
    ASSERT_TRUE(exported);
    EXPECT_EQ(exported->failedCount(), 0) << failures(exported->operationId());
    complete(exported);
    const fs::path folder = exportFolderIn(pc);
    ASSERT_FALSE(folder.empty());
    for (const char* name : {"IMG_0001.heic", "Web 1.webp"})
        EXPECT_TRUE(fs::is_regular_file(folder / "Photos" / name)) << name;

    C1ClickPreparePage* in = openDirection(TRANS_PC2DEVICE);
    ASSERT_TRUE(in);
    in->srcSelect()->srcLocal()->onSelected({qpath(folder)});
    choose(in->srcSelect()->desDevList(), kEmpty);
    tickAll(in);
    C1ClickResultPage* restored = transfer(in, QStringLiteral("oneclick-heic-restore-progress"));
    ASSERT_TRUE(restored);
    EXPECT_EQ(failedRows(*restored), QStringList());
    EXPECT_EQ(restored->totalCount(), 5);
    shoot(QStringLiteral("oneclick-heic-restore-result"));
    complete(restored);
    EXPECT_EQ(stored(emptyFolder, DT_Photo), stored(cameraFolder, DT_Photo)) << "every photo back, byte for byte";
    CCategoryPage* pages = program.showGridOf(kEmpty);
    ASSERT_TRUE(pages);
    EXPECT_TRUE(testsupport::waitUntil([&] { return listedOnPage(pages, DT_Photo) == 5; }));
}

// The phone taken away while its songs and playlists go to the tablet,
// whose playlists bear the same names: what arrived before stays on the
// tablet, stored with its extension and entered in the tablet's playlist of
// its name, each name once; the rest is named.
TEST_P(OneClickFlowLook, ThePhoneUnpluggedWhileItsPlaylistsGoToTheTablet)
{
    const Files songs = filesIn(iphone / "Music" / "files");
    const Files before = filesIn(ipad / "Music" / "files");
    const std::vector<TransferEnv::Container> listsBefore = TransferEnv::containerList(kTablet, DT_Music);
    C1ClickPreparePage* page = openDirection(TRANS_DEVICE2DEVICE);
    ASSERT_TRUE(page);
    choose(page->srcSelect()->srcDevList(), kPhone);
    choose(page->srcSelect()->desDevList(), kTablet);
    tickOnly(page, {DT_MusicAllSong});
    const auto arrived = [&] {
        Files added;
        for (const auto& [name, file] : filesIn(ipad / "Music" / "files"))
            if (!before.count(name))
                added[name] = file;
        return added;
    };
    const fs::path away = program.devicesRoot().parent_path() / "unplugged iPhone";
    // The phone goes after two songs.
    C1ClickResultPage* result = transferUntilUnplugged(
        page, static_cast<int64_t>(songs.begin()->second.bytes.size()) * 2 + 1, [&] { return arrived().size() >= 2; },
        iphone, away, QStringLiteral("oneclick-source-unplugged-notice"));
    ASSERT_TRUE(result);
    ASSERT_TRUE(testsupport::waitUntil([] { return CUIController::instance()->getDevList(-1).size() == 1; }));
    shoot(QStringLiteral("oneclick-source-unplugged-result"));

    const Files kept = arrived();
    EXPECT_GE(kept.size(), 2u);
    EXPECT_EQ(result->totalCount(), static_cast<int>(kept.size())) << "counted as copied is what the tablet holds";
    EXPECT_EQ(result->failedCount() + result->totalCount(), static_cast<int>(songs.size()));
    std::set<std::wstring> titles;
    for (const auto& [name, file] : kept) {
        EXPECT_EQ(fs::path(name).extension(), ".mp3") << name;
        EXPECT_TRUE(std::any_of(songs.begin(), songs.end(), [&](const auto& song) { return song.second == file; }))
            << name << " is no song of the phone";
        titles.insert(fs::path(name).stem().wstring());
    }
    const std::vector<TransferEnv::Container> lists = TransferEnv::containerList(kTablet, DT_Music);
    std::set<std::wstring> names;
    std::size_t entered = 0;
    for (const auto& [name, members] : lists) {
        EXPECT_TRUE(names.insert(name).second)
            << "a second playlist named " << QString::fromStdWString(name).toStdString();
        const auto had = std::find_if(listsBefore.begin(), listsBefore.end(),
                                      [&](const auto& c) { return c.first == name; });
        std::multiset<std::wstring> added = members;
        for (const std::wstring& member : had == listsBefore.end() ? std::multiset<std::wstring>() : had->second)
            if (const auto it = added.find(member); it != added.end())
                added.erase(it);
        for (const std::wstring& member : added)
            EXPECT_TRUE(titles.count(member)) << QString::fromStdWString(member).toStdString() << " did not arrive";
        entered += added.size();
    }
    EXPECT_GT(entered, 0u) << "what arrived is in the playlists of its name";
    fs::rename(away, iphone);
    EXPECT_TRUE(testsupport::waitUntil([] { return CUIController::instance()->getDevList(-1).size() == 2; }));
}

// The device the window shows is the one a device-to-PC transfer proposes:
// its photos arrive in the PC folder byte for byte.
TEST_P(OneClickFlowLook, PhotosOfTheShownDeviceToAPcFolder)
{
    const int shown = showTheLaterDeviceThenTiles();
    ASSERT_NE(shown, -1);
    const fs::path pc = testsupport::makeTempDir("pc");
    C1ClickPreparePage* page = openDirection(TRANS_DEVICE2PC);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->srcSelect()->srcDevList()->currentDevice(), shown) << "the device proposed";
    page->srcSelect()->desLocal()->onSelected({qpath(pc)});
    tickOnly(page, {DT_Photo});
    C1ClickResultPage* result = transfer(page, QStringLiteral("oneclick-shown-export-progress"));
    ASSERT_TRUE(result);

    const Files arrived = filesIn(exportFolderIn(pc) / "Photos");
    EXPECT_EQ(arrived, filesIn(folderOf(shown) / "Photos" / "files"));
    ASSERT_FALSE(arrived.empty());
    EXPECT_EQ(result->totalCount(), static_cast<int>(arrived.size()));
    complete(result);
}

// The shown device unplugged while its photos go out: the notice over the
// main window, only what arrived counted, and the other device named and shown.
TEST_P(OneClickFlowLook, TheShownDeviceUnpluggedDuringAnExport)
{
    const int shown = showTheLaterDeviceThenTiles();
    ASSERT_NE(shown, -1);
    const int other = shown == kPhone ? kTablet : kPhone;
    const fs::path folder = folderOf(shown);
    const Files photos = filesIn(folder / "Photos" / "files");
    const fs::path pc = testsupport::makeTempDir("pc");
    C1ClickPreparePage* page = openDirection(TRANS_DEVICE2PC);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->srcSelect()->srcDevList()->currentDevice(), shown);
    page->srcSelect()->desLocal()->onSelected({qpath(pc)});
    tickOnly(page, {DT_Photo});
    const auto exported = [&pc] {
        const fs::path made = exportFolderIn(pc);
        return made.empty() ? Files() : filesIn(made / "Photos");
    };
    const fs::path away = program.devicesRoot().parent_path() / "unplugged device";
    // The shown device goes after two photos.
    C1ClickResultPage* result = transferUntilUnplugged(
        page, static_cast<int64_t>(photos.begin()->second.bytes.size()) * 2 + 1, [&] { return exported().size() >= 2; },
        folder, away, QStringLiteral("oneclick-shown-unplugged-notice"));
    ASSERT_TRUE(result);
    ASSERT_GE(popups->count(), 1);
    const testsupport::SeenPopup notice = popups->seen()[0];
    EXPECT_TRUE(notice.text.contains(shown == kPhone ? QStringLiteral("Demo iPhone") : QStringLiteral("Demo iPad")))
        << notice.text.toStdString();
    const QRect area = program.window().frameGeometry();
    EXPECT_TRUE(area.contains(notice.frame));
    EXPECT_LE((notice.frame.center() - area.center()).manhattanLength(), area.height() / 6)
        << "the notice is not over the middle of the window";
    shoot(QStringLiteral("oneclick-shown-unplugged-result"));

    const Files arrived = exported();
    EXPECT_EQ(result->totalCount(), static_cast<int>(arrived.size())) << "counted as exported is what arrived";
    EXPECT_EQ(result->failedCount() + result->totalCount(), static_cast<int>(photos.size()));
    for (const auto& [name, file] : arrived)
        EXPECT_TRUE(std::any_of(photos.begin(), photos.end(), [&](const auto& photo) { return photo.second == file; }))
            << name << " is not a photo of the unplugged device";
    // The other device is the one named and shown now.
    EXPECT_EQ(program.devicePage().switchBar()->currentDevice(), other);
    EXPECT_EQ(program.devicePage().currentCategoryDevice(), other);
    fs::rename(away, folder);
}

// The phone unplugged after Transfer, while its notes load: the load may
// fail on the device before the program hears that it left. The wizard says
// the phone left and starts again at a fresh prepare page; it never says
// that nothing was found, and nothing goes out. Plugged in again, the
// phone's notes go out whole.
TEST_P(OneClickFlowLook, ThePhoneUnpluggedWhileItsNotesLoadStartsTheFlowAgain)
{
    const fs::path pc = testsupport::makeTempDir("pc");
    const fs::path away = program.devicesRoot().parent_path() / "unplugged phone";
    C1ClickPreparePage* page = openDirection(TRANS_DEVICE2PC);
    ASSERT_TRUE(page);
    C1ClickPageWizard* wizard = tiles().wizard();
    bool nothingFound = false;
    QObject::connect(wizard->pages(), &CTab::currentChanged, [&] {
        nothingFound = nothingFound || qobject_cast<CNoItemTransPage*>(wizard->pages()->currentWidget());
    });
    const auto prepare = [&](C1ClickPreparePage* shown) {
        choose(shown->srcSelect()->srcDevList(), kPhone);
        shown->srcSelect()->desLocal()->onSelected({qpath(pc)});
        tickOnly(shown, {DT_Note});
    };
    prepare(page);
    const int noticesBefore = popups->count();
    popups->answerNext(testsupport::PopupAnswer::run([this](QWidget* notice) {
        shoot(QStringLiteral("oneclick-source-unplugged-loading-notice"));
        testsupport::PopupAnswer::press(QStringLiteral("OkButton")).apply(notice);
    }));
    bool loading = false;
    devbridgetest::holdCalls({.function = "DevBridge_LoadCategory"});
    auto* unplug = new QTimer(&program.window());
    unplug->setInterval(10);
    QObject::connect(unplug, &QTimer::timeout, [&, unplug] {
        if (devbridgetest::heldCalls("DevBridge_LoadCategory") < 1)
            return;
        unplug->stop();
        loading = page->isStarted();
        fs::rename(iphone, away);
        devbridgetest::releaseCalls();
    });
    unplug->start();
    QTest::mouseClick(page->transferArea()->button(), Qt::LeftButton);
    const auto freshPage = [&] { return qobject_cast<C1ClickPreparePage*>(wizard->pages()->currentWidget()); };
    ASSERT_TRUE(testsupport::waitUntil([&] { return popups->count() > noticesBefore; })) << "no word of it";
    ASSERT_TRUE(testsupport::waitUntil([&] { return freshPage() && freshPage() != page && !freshPage()->isStarted(); }))
        << "the flow did not start again";
    shoot(QStringLiteral("oneclick-source-unplugged-loading-page"));
    EXPECT_TRUE(loading) << "the phone left before Transfer";
    EXPECT_FALSE(nothingFound) << "the wizard said nothing was found on the phone that left";
    EXPECT_TRUE(popups->seen()[noticesBefore].text.contains(QStringLiteral("Demo iPhone")))
        << popups->seen()[noticesBefore].text.toStdString();
    EXPECT_EQ(wizard->pages()->count(), 1);
    EXPECT_TRUE(fs::is_empty(pc)) << "something went out";
    devbridgetest::resetControls();

    fs::rename(away, iphone);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return freshPage() && freshPage()->srcSelect()->srcDevList()->devices().contains(kPhone); }));
    prepare(freshPage());
    C1ClickResultPage* result = transfer(freshPage(), QStringLiteral("oneclick-notes-again-progress"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->totalCount(), 5) << "the demo phone's notes";
    EXPECT_EQ(result->failedCount(), 0);
    complete(result);
}

// A device chosen for a copy between devices unplugged before Copy, first
// the source, then the destination, with a third device ready ("Delta" as
// the device left, once as either side): the wizard names it, its side
// chooses no other device in its place, the other side keeps its choice,
// and Copy can neither be pressed nor copies anything to any device.
TEST_P(OneClickFlowLook, AChosenDeviceUnpluggedBeforeCopyIsNamedAndNotReplaced)
{
    constexpr int kDelta = 3;
    const fs::path delta = program.plugDemoDevice("Delta", kDelta, {"--name", "Delta", "--photos", "12"});
    ASSERT_FALSE(delta.empty());
    const fs::path away = program.devicesRoot().parent_path() / "unplugged Delta";
    struct Case
    {
        const char* side;
        int source;
        int destination;
    };
    C1ClickPreparePage* page = openDirection(TRANS_DEVICE2DEVICE);
    ASSERT_TRUE(page);
    C1ClickPageWizard* wizard = tiles().wizard();
    CDevEnumList* sources = page->srcSelect()->srcDevList();
    CDevEnumList* destinations = page->srcSelect()->desDevList();
    for (const Case& c : {Case{"source", kDelta, kTablet}, Case{"destination", kPhone, kDelta}}) {
        SCOPED_TRACE(c.side);
        choose(sources, c.source);
        choose(destinations, c.destination);
        ASSERT_EQ(sources->currentDevice(), c.source);
        ASSERT_EQ(destinations->currentDevice(), c.destination);
        tickOnly(page, {DT_MusicAllSong});
        const std::map<int, std::multiset<std::string>> songsBefore{{kPhone, stored(iphone, DT_MusicAllSong)},
                                                                    {kTablet, stored(ipad, DT_MusicAllSong)}};

        const int noticesBefore = popups->count();
        const QString shot = QStringLiteral("oneclick-chosen-%1-unplugged").arg(QLatin1String(c.side));
        popups->answerNext(testsupport::PopupAnswer::run([this, shot](QWidget* notice) {
            shoot(shot + QStringLiteral("-notice"));
            testsupport::PopupAnswer::press(QStringLiteral("OkButton")).apply(notice);
        }));
        fs::rename(delta, away);
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return !sources->devices().contains(kDelta) && !destinations->devices().contains(kDelta); }));
        ASSERT_TRUE(testsupport::waitUntil([&] { return popups->count() > noticesBefore; })) << "no word of it";
        // The name in the quotation marks of the language.
        const QString quoted = program.languageCode() == QLatin1String("de") ? QStringLiteral("„Delta“")
                                                                             : QStringLiteral("\"Delta\"");
        EXPECT_TRUE(popups->seen()[noticesBefore].text.contains(quoted))
            << popups->seen()[noticesBefore].text.toStdString();
        EXPECT_EQ(sources->currentDevice(), c.source == kDelta ? -1 : c.source);
        EXPECT_EQ(destinations->currentDevice(), c.destination == kDelta ? -1 : c.destination);
        CDevEnumList* left = c.source == kDelta ? sources : destinations;
        EXPECT_EQ(left->comboBox()->placeholderText(), CDevEnumList::noChoiceText());
        shoot(shot + QStringLiteral("-page"));

        CClrButton* copy = page->transferArea()->button();
        EXPECT_FALSE(copy->isEnabled());
        QTest::mouseClick(copy, Qt::LeftButton);
        EXPECT_EQ(wizard->pages()->currentWidget(), page) << "the copy started";
        EXPECT_EQ(stored(iphone, DT_MusicAllSong), songsBefore.at(kPhone));
        EXPECT_EQ(stored(ipad, DT_MusicAllSong), songsBefore.at(kTablet));

        // Back for the next case: listed again, chosen by nobody.
        fs::rename(away, delta);
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return sources->devices().contains(kDelta) || destinations->devices().contains(kDelta); }));
        EXPECT_EQ(left->currentDevice(), -1);
    }
}

// The list of the combo box drawn on the screen as the list is now: the
// screen's picture of its rows and the rows drawn afresh agree.
bool drawnAsItIs(const ShownProgram& program, QAbstractItemView* view)
{
    QWidget* rows = view->viewport();
    const QImage fresh = rows->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage screen = program.picture().copy(program.placeOf(rows)).convertToFormat(QImage::Format_RGB32);
    return screen.size() == fresh.size() && screen == fresh;
}

// The devices of an open combo box list that it does not show whole (that
// lie beyond its edge, under its scroll arrows).
QStringList notShownWhole(QComboBox* box)
{
    QStringList hidden;
    QAbstractItemView* view = box->view();
    for (int row = 0; row < box->count(); ++row) {
        if (!view->viewport()->rect().contains(view->visualRect(box->model()->index(row, 0))))
            hidden << box->itemText(row);
    }
    return hidden;
}

// Where the open list of a combo box shows the row of text; an empty
// rectangle when it shows none.
QRect shownRow(QComboBox* box, const QString& text)
{
    const int row = box->findText(text);
    return row < 0 ? QRect() : box->view()->visualRect(box->model()->index(row, 0)) & box->view()->viewport()->rect();
}

// Points at the row of an open list that shows text as a person does: until
// the list highlights that row where it is drawn (a list laid out again
// after a plug moves its rows). The row pointed at, or an empty one.
QRect pointAtRow(QComboBox* box, const QString& text)
{
    QRect row;
    testsupport::waitUntil([&] {
        row = shownRow(box, text);
        if (row.isEmpty())
            return false;
        testsupport::pointAt(box->view()->viewport(), row.center());
        return box->view()->currentIndex().row() == box->findText(text) && shownRow(box, text) == row;
    });
    return box->view()->currentIndex().row() == box->findText(text) ? row : QRect();
}

// Six devices in the lists of a copy between devices, a seventh (and for
// the destination list an eighth) plugged in while a list is open: the open
// list shows the devices it holds now, and a click on the row that shows a
// device's name chooses that device, in the source list ("Foxtrot Phone")
// and in the destination list ("Echo Phone").
TEST_P(OneClickFlowLook, AClickOnAnOpenListAfterAPlugChoosesTheDeviceShown)
{
    const std::pair<const char*, int> more[] = {
        {"Charlie Phone", 3}, {"Delta Phone", 4}, {"Echo Phone", 5}, {"Foxtrot Phone", 6}};
    for (const auto& [name, device] : more)
        ASSERT_FALSE(program.plugDemoDevice(name, device, {"--name", name, "--photos", "2"}).empty()) << name;
    C1ClickPreparePage* page = openDirection(TRANS_DEVICE2DEVICE);
    ASSERT_TRUE(page);
    struct Case
    {
        const char* side;
        CDevEnumList* list;
        const char* plugged;
        int device;
        const char* clicked;
        int chosen;
    };
    const Case cases[] = {{"source", page->srcSelect()->srcDevList(), "Golf Pad", 7, "Foxtrot Phone", 6},
                          {"destination", page->srcSelect()->desDevList(), "Hotel Pad", 8, "Echo Phone", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        QComboBox* box = c.list->comboBox();
        // Another device chosen, so that a click that chooses nothing shows.
        choose(c.list, c.list->devices().front());
        ASSERT_NE(c.list->currentDevice(), c.chosen);
        box->showPopup();
        ASSERT_TRUE(box->view()->isVisible()) << "the list did not open";
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box->view()->window()));
        ASSERT_FALSE(
            program.plugDemoDevice(c.plugged, c.device, {"--name", c.plugged, "--ipad", "--photos", "2"}).empty());
        // The list follows the device's changes: clicked once it shows the
        // device by its name, open.
        ASSERT_TRUE(testsupport::waitUntil([&] {
            return c.list->devices().contains(c.device) && box->findText(QString::fromLatin1(c.plugged)) >= 0
                   && box->view()->isVisible();
        })) << "the open list closed";
        EXPECT_TRUE(testsupport::waitUntil([&] { return drawnAsItIs(program, box->view()); }))
            << "the open list shows rows it no longer has";
        EXPECT_EQ(notShownWhole(box), QStringList()) << "the open list hides devices it holds";
        shoot(QStringLiteral("oneclick-list-after-plug-%1").arg(QLatin1String(c.side)));
        const QRect row = pointAtRow(box, QString::fromLatin1(c.clicked));
        ASSERT_FALSE(row.isEmpty()) << "no row shows it, or it is not highlighted under the pointer";
        testsupport::clickAt(box->view()->viewport(), row.center());
        ASSERT_TRUE(testsupport::waitUntil([&] { return !box->view()->isVisible(); }));
        EXPECT_EQ(c.list->currentDevice(), c.chosen);
        EXPECT_EQ(box->currentText(), QString::fromLatin1(c.clicked));
    }
}

// The demo tablet unplugs itself once the first hundred photos of the phone
// are on it (the fault of the device library, which keeps what it stored).
class OneClickTabletUnplugs : public OneClickFlowLook
{
protected:
    static constexpr int PhotosBeforeTheUnplug = 100;

    void beforeOpen(const ShownProgram::DemoDevices& made) override
    {
        int64_t bytes = 0;
        int counted = 0;
        // The phone's photos go over in the order of their names.
        for (const auto& [name, file] : filesIn(made.phone / "Photos" / "files")) {
            if (counted++ == PhotosBeforeTheUnplug)
                break;
            bytes += static_cast<int64_t>(file.bytes.size());
        }
        std::ofstream facts(made.tablet / "device.ini", std::ios::app);
        facts << "\n[Faults]\nUnplugAfterBytes=" << bytes + 1 << "\n";
    }
};

// The phone's photos with their albums to the tablet, which is unplugged
// part-way: the result page does not read as done (title, picture), says
// that the tablet was disconnected, how many photos are on it and how many
// failed; Details names each photo not stored with its reason. Once the
// tablet is back it holds what the page counted, and its Photos page lists them.
TEST_P(OneClickTabletUnplugs, PhotosToTheTabletUntilItIsUnplugged)
{
    const Files photos = filesIn(iphone / "Photos" / "files");
    ASSERT_GT(photos.size(), static_cast<std::size_t>(PhotosBeforeTheUnplug));
    const std::multiset<std::string> before = stored(ipad, DT_Photo);
    C1ClickPreparePage* page = openDirection(TRANS_DEVICE2DEVICE);
    ASSERT_TRUE(page);
    choose(page->srcSelect()->srcDevList(), kPhone);
    choose(page->srcSelect()->desDevList(), kTablet);
    tickOnly(page, {DT_Photo, DT_Album});
    C1ClickPageWizard* wizard = tiles().wizard();
    QTest::mouseClick(page->transferArea()->button(), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return qobject_cast<C1ClickResultPage*>(wizard->pages()->currentWidget()) != nullptr; }));
    auto* result = qobject_cast<C1ClickResultPage*>(wizard->pages()->currentWidget());
    shoot(QStringLiteral("oneclick-photos-unplugged-result"));

    EXPECT_EQ(result->end(), TransferEnd::DestinationLost);
    EXPECT_NE(result->titleLabel()->text(), C1ClickResultPage::titleText(TRANS_DEVICE2DEVICE));
    EXPECT_EQ(result->titleLabel()->text(), transferTitlePlainText(true));
    EXPECT_EQ(result->pictureFile(), QStringLiteral("../res/transfer/ipad_stopped.png"));
    EXPECT_EQ(result->totalCount(), PhotosBeforeTheUnplug) << "the photos stored before the unplug";
    EXPECT_EQ(result->totalCount() + result->failedCount(), static_cast<int>(photos.size()));
    EXPECT_TRUE(result->failedLabel()->isVisible());
    EXPECT_EQ(result->failedLabel()->text(),
              transferLostTipText(QStringLiteral("Demo iPad"), result->totalCount(), result->failedCount()));
    const QStringList rows = detailsOf(result, QStringLiteral("oneclick-photos-unplugged-details"));
    EXPECT_EQ(rows.size(), result->failedCount());
    const QString photo = fileTypeInfoByType(DT_Photo).displayName;
    const QString reason = failReasonText(FailReason::DeviceLost);
    ASSERT_FALSE(reason.isEmpty());
    for (const QString& row : rows) {
        const QStringList cells = row.split(QLatin1Char('|'));
        ASSERT_EQ(cells.size(), 3) << row.toStdString();
        EXPECT_EQ(cells[0], photo);
        EXPECT_TRUE(photos.count(cells[1].toStdString())) << row.toStdString();
        EXPECT_EQ(cells[2], reason) << row.toStdString();
    }
    complete(result);

    // Back again, the tablet holds what the page counted, and lists it.
    ASSERT_TRUE(looktest::changeFacts(ipad, "Connected=0", "Connected=1"));
    ASSERT_TRUE(testsupport::waitUntil([] { return CUIController::instance()->getDevList(-1).size() == 2; }));
    EXPECT_EQ(stored(ipad, DT_Photo).size(), before.size() + PhotosBeforeTheUnplug);
    CCategoryPage* tabletPages = program.showGridOf(kTablet);
    ASSERT_TRUE(tabletPages);
    EXPECT_TRUE(testsupport::waitUntil([&] {
        return listedOnPage(tabletPages, DT_Photo) == static_cast<int>(before.size()) + PhotosBeforeTheUnplug;
    })) << listedOnPage(tabletPages, DT_Photo);
    EXPECT_EQ(filesIn(iphone / "Photos" / "files"), photos) << "the phone is untouched";
}

INSTANTIATE_TEST_SUITE_P(Languages, OneClickTabletUnplugs, ::testing::Values(0, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 2 ? "de" : "en");
                         });

INSTANTIATE_TEST_SUITE_P(Languages, OneClickFlowLook, ::testing::Values(0, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 2 ? "de" : "en");
                         });

} // namespace
