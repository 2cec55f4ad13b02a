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
#include "transfer/LocalBrowse.h"
#include "transfer/OneClickPreparePage.h"
#include "transfer/OneClickProgressPage.h"
#include "transfer/OneClickResultPage.h"
#include "transfer/OneClickWizard.h"
#include "transfer/TransferArea.h"

#include "core/controller/UIController.h"
#include "device/DevMgrPage.h"
#include "shell/MainWin.h"
#include "widgets/SyncButton.h"
#include "widgets/TransTitle.h"

#include "DataType.h"
#include "DevBridge.h"
#include "DevBridgeTestControl.h"
#include "IOSInfoParser/KvContactsParser.h"

#include "support/PopupAnswerer.h"
#include "support/QtWait.h"
#include "support/Screenshot.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

using looktest::ShownProgram;
using namespace transfertest;

constexpr int kPhone = 1;
constexpr int kTablet = 2;

std::multiset<std::string> contents(const Files& files)
{
    std::multiset<std::string> out;
    for (const auto& [name, file] : files)
        out.insert(file.bytes);
    return out;
}

class OneClickFlowLook : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        const ShownProgram::DemoDevices devices = program.openWithDemoDevices();
        ASSERT_FALSE(devices.phone.empty());
        iphone = devices.phone;
        ipad = devices.tablet;
        popups = std::make_unique<testsupport::PopupAnswerer>();
    }

    void TearDown() override { devbridgetest::resetControls(); }

    CTransTypeSelect& tiles() const { return *program.devicePage().oneClickPage(); }

    void shoot(const QString& name)
    {
        QApplication::processEvents();
        QTest::qWait(80);
        const QImage picture = program.picture();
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

    static void tickOnly(C1ClickPreparePage* page, const QVector<int>& types)
    {
        for (CTypeItem* item : page->typeSelect()->typeGroup()->items()) {
            for (CTypeSubItem* sub : item->panel()->subItems()) {
                sub->setChecked(types.contains(sub->id()));
                emit sub->sigCheckStateChanged();
            }
        }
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
            for (const CProgressDisplayItem* item : progress ? progress->sourceDisplay()->items()
                                                             : QVector<CProgressDisplayItem*>())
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

TEST_P(OneClickFlowLook, SongsFromAPcFolderToThePhone)
{
    const fs::path pc = testsupport::makeTempDir("pc");
    const Files songs = {{"From PC one.mp3", {randomBytes(150000, 7)}}, {"From PC two.mp3", {randomBytes(90000, 8)}}};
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
    complete(result);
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
    // The picture's file leaves the phone's folder behind the library's back.
    const std::set<fs::path> before = [&] {
        std::set<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(iphone / "Contacts"))
            if (entry.is_regular_file() && entry.path().parent_path().filename() == "files")
                files.insert(entry.path());
        return files;
    }();
    ASSERT_FALSE(before.empty());
    for (const fs::path& file : before)
        fs::remove(file);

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
    QStringList report;
    {
        const OpenedUrls opened;
        ASSERT_TRUE(result->writeFailedReport());
        EXPECT_EQ(opened.urls, QList<QUrl>{QUrl::fromLocalFile(CTranRltBase::reportPath())});
        report = QString::fromUtf8(
                     testsupport::readFileBytes(CTranRltBase::reportPath().toStdString()).c_str())
                     .split(QStringLiteral("\r\n"));
    }
    ASSERT_GE(report.size(), 3);
    EXPECT_TRUE(report[2].endsWith(QString::fromWCharArray(name.front().wstr()))) << report[2].toStdString();
    shoot(QStringLiteral("oneclick-contacts-result"));

    fs::path exported;
    for (const fs::directory_entry& entry : fs::directory_iterator(pc))
        exported = entry.path() / "Contacts" / "contact.html";
    ContactMaps read;
    ASSERT_EQ(CKvContactsParser().ParserContacts(exported.wstring(), read, nullptr, ContactPhotos::Skip), 0u);
    EXPECT_EQ(read.contacts.size(), contacts.size() - 1);
    complete(result);
}

INSTANTIATE_TEST_SUITE_P(Languages, OneClickFlowLook, ::testing::Values(0, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 2 ? "de" : "en");
                         });

} // namespace
