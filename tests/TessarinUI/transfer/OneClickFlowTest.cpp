// The 1-Click Transfer from its direction tiles to the result or the
// nothing-found page, over folder devices: the three directions with the
// bytes that arrive, Back, the last device leaving while the copy runs, an
// encrypted backup (a wrong, then the right password), contacts kept in
// iCloud until the user switches it off, and a copy cancelled while the
// progress page shows.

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

#include "core/controller/DataCategory.h"
#include "core/controller/UIController.h"
#include "core/settings/ResourceFiles.h"
#include "core/tasks/CoreMetaTypes.h"
#include "core/text/TransferTexts.h"
#include "widgets/DisconnectNotice.h"
#include "widgets/PWProtectedContent.h"
#include "widgets/SyncButton.h"
#include "widgets/TransTitle.h"

#include "TransferEnv.h"

#include "DataType.h"
#include "DevBridge.h"
#include "DevBridgeTestControl.h"

#include "support/MediaFiles.h"
#include "support/Pointer.h"
#include "support/PopupAnswerer.h"
#include "support/QtWait.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QComboBox>
#include <QGraphicsEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace transfertest;
using testsupport::PopupAnswer;

constexpr int kAnna = 1;
constexpr int kBen = 2;

// The device page's 1-Click place: the tile page in a window.
class OneClickFlow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerCoreMetaTypes();
        anna = &env.addDevice(kAnna, "Anna");
        photos = {{"beach.jpg", {testsupport::photoBytes(300000, 1)}},
                  {"dunes.jpg", {testsupport::photoBytes(90000, 2)}}};
        // Both photos are in an album.
        const int32_t album = anna->addContainer(DT_Album, "Holiday");
        for (const auto& [name, file] : photos)
            anna->addEntry(DT_Album, album, DT_Photo, anna->addMedia(DT_Photo, name, file.bytes));
        songs = {{"one.mp3", {testsupport::songBytes(200000, 5)}}, {"two.mp3", {testsupport::songBytes(1 << 20, 6)}}};
        for (const auto& [name, file] : songs)
            anna->addMedia(DT_MusicAllSong, name, file.bytes);
        ben = &env.addDevice(kBen, "Ben");
        pc = testsupport::makeTempDir("pc");
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(tiles);
        window.resize(1100, 760);
    }

    void start()
    {
        env.start();
        armDisconnectNotice(kAnna);
        armDisconnectNotice(kBen);
        window.show();
        QObject::connect(tiles, &CTransTypeSelect::sigEanbleBack, [this](bool on) { backStates << on; });
    }

    C1ClickPageWizard* open(int mode)
    {
        tiles->openWizard(mode);
        return tiles->wizard();
    }

    static C1ClickPreparePage* preparePage(C1ClickPageWizard* wizard)
    {
        return qobject_cast<C1ClickPreparePage*>(wizard->pages()->currentWidget());
    }

    // Ticks exactly these data types on the prepare page's tiles.
    static void tickOnly(C1ClickPreparePage* page, const QVector<int>& types)
    {
        for (CTypeItem* item : page->typeSelect()->typeGroup()->items()) {
            for (CTypeSubItem* sub : item->panel()->subItems()) {
                sub->setChecked(types.contains(sub->id()));
                emit sub->sigCheckStateChanged();
            }
        }
    }

    // Runs action on the GUI thread once the copy call waits in its hold.
    void whenCopyWaits(std::function<void()> action) { whenCallWaits("DevBridge_ExportItems", std::move(action)); }

    // The same once a call of the function waits in its hold.
    void whenCallWaits(const std::string& function, std::function<void()> action)
    {
        auto* timer = new QTimer(&window);
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, function, action] {
            if (devbridgetest::heldCalls(function) < 1)
                return;
            timer->stop();
            timer->deleteLater();
            action();
        });
        timer->start();
    }

    static void choose(CDevEnumList* list, int device)
    {
        list->comboBox()->setCurrentIndex(list->comboBox()->findData(device, Qt::UserRole));
    }

    // The device-to-PC prepare page of wizard with the source chosen, the
    // types ticked and pc as the destination folder.
    C1ClickPreparePage* prepareExport(C1ClickPageWizard* wizard, int source, const QVector<int>& types)
    {
        C1ClickPreparePage* page = preparePage(wizard);
        if (!page)
            return nullptr;
        choose(page->srcSelect()->srcDevList(), source);
        page->srcSelect()->desLocal()->onSelected({qpath(pc)});
        tickOnly(page, types);
        return page;
    }

    // Anna is the only device: the prepare page of an export of her photos,
    // whose copy call will wait in a hold.
    C1ClickPreparePage* prepareHeldExportOfTheLastDevice(C1ClickPageWizard*& wizard)
    {
        start();
        ben->setConnected(false);
        env.harness.step();
        wizard = open(TRANS_DEVICE2PC);
        C1ClickPreparePage* page = prepareExport(wizard, kAnna, {DT_Photo});
        devbridgetest::holdCalls({.function = "DevBridge_ExportItems"});
        return page;
    }

    // Anna leaves, and with her the last device: the page closes the 1-Click flow.
    void loseTheLastDevice()
    {
        anna->setConnected(false);
        env.harness.step();
        tiles->close1Click();
    }

    // Presses the transfer button; the flow runs until it waits for the user.
    static void transfer(C1ClickPreparePage* page)
    {
        CTransferArea* area = page->transferArea();
        area->onSetEnabled();
        ASSERT_FALSE(area->isButtonDisabled());
        area->onBtnClicked();
        QApplication::processEvents();
    }

    template <typename Page>
    static Page* current(C1ClickPageWizard* wizard)
    {
        return wizard ? qobject_cast<Page*>(wizard->pages()->currentWidget()) : nullptr;
    }

    TransferEnv env;
    testsupport::PopupAnswerer popups{PopupAnswer::press(QStringLiteral("OK"))};
    QWidget window;
    CTransTypeSelect* tiles = new CTransTypeSelect;
    testsupport::FixtureDevice* anna = nullptr;
    testsupport::FixtureDevice* ben = nullptr;
    Files photos;
    Files songs;
    fs::path pc;
    QVector<bool> backStates;
};

TEST_F(OneClickFlow, DeviceToPcExportsTheTickedCategoriesByteForByte)
{
    start();
    C1ClickPageWizard* wizard = open(TRANS_DEVICE2PC);
    ASSERT_TRUE(wizard);
    C1ClickPreparePage* page = prepareExport(wizard, kAnna, {DT_Photo, DT_MusicAllSong});
    ASSERT_TRUE(page);
    transfer(page);

    auto* result = current<C1ClickResultPage>(wizard);
    ASSERT_TRUE(result) << "no result page";
    EXPECT_EQ(env.exportedFiles(pc, DT_Photo), photos);
    EXPECT_EQ(env.exportedFiles(pc, DT_MusicAllSong), songs);
    EXPECT_EQ(result->totalCount(), 4);
    EXPECT_FALSE(result->hasFailed());
    // The copy ran under the id the wizard handed out; its result page is read under it.
    const auto exports = env.calls("DevBridge_ExportItems");
    ASSERT_EQ(exports.size(), 1u);
    EXPECT_NE(exports[0].arguments.find(std::to_wstring(wizard->operationId().toInt())), std::wstring::npos);
    // View opens the folder the files went to.
    EXPECT_TRUE(result->exportFolder().startsWith(qpath(pc) + QStringLiteral("/Exported by Tessarin")))
        << result->exportFolder().toStdString();
    // Back was disabled for the copy and enabled once the result showed.
    ASSERT_FALSE(backStates.isEmpty());
    EXPECT_TRUE(backStates.contains(false));
    EXPECT_TRUE(backStates.last());
    EXPECT_FALSE(wizard->isTransferStarted());

    // Complete leaves the wizard for the tiles.
    emit result->sigComplete();
    EXPECT_EQ(tiles->wizard(), nullptr);
    EXPECT_EQ(tiles->currentIndex(), 0);
}

TEST_F(OneClickFlow, DeviceToDeviceCopiesSongsToTheOtherDevice)
{
    start();
    C1ClickPageWizard* wizard = open(TRANS_DEVICE2DEVICE);
    ASSERT_TRUE(wizard);
    C1ClickPreparePage* page = preparePage(wizard);
    choose(page->srcSelect()->srcDevList(), kAnna);
    EXPECT_EQ(page->srcSelect()->desDevList()->currentDevice(), kBen);
    tickOnly(page, {DT_MusicAllSong});
    transfer(page);

    ASSERT_TRUE(current<C1ClickResultPage>(wizard));
    EXPECT_EQ(env.storedFiles(kBen, DT_MusicAllSong), songs);
    EXPECT_EQ(env.calls("DevBridge_CopyItems").size(), 1u);
}

TEST_F(OneClickFlow, PcToDeviceImportsTheFilesOfTheTickedTypesFromTheFolder)
{
    start();
    fs::create_directories(pc / "inner");
    testsupport::writeFileBytes(pc / "one.mp3", songs.at("one.mp3").bytes);
    testsupport::writeFileBytes(pc / "inner" / "two.mp3", songs.at("two.mp3").bytes);
    testsupport::writeFileBytes(pc / "notes.txt", "plain text");
    C1ClickPageWizard* wizard = open(TRANS_PC2DEVICE);
    C1ClickPreparePage* page = preparePage(wizard);
    page->srcSelect()->srcLocal()->onSelected({qpath(pc)});
    choose(page->srcSelect()->desDevList(), kBen);
    tickOnly(page, {DT_MusicAllSong});
    transfer(page);

    ASSERT_TRUE(current<C1ClickResultPage>(wizard));
    EXPECT_EQ(env.storedFiles(kBen, DT_MusicAllSong), songs);
}

// A Matroska file of sound alone (a ringtone) in a PC folder is one of the
// songs: it counts under Music, never under Movies, and arrives among the
// songs under its title, else its name; the question before the conversion
// names files, never videos alone. A Matroska video counts under Movies as
// before, and alone among what is converted it is asked about as a video.
TEST_F(OneClickFlow, AMatroskaFileOfSoundAloneCountsAmongTheSongs)
{
    struct Case
    {
        QVector<int> ticked;
        QMap<int, int> arrived; // per data type
        bool videosAlone; // the question names videos
    };
    start();
    fs::create_directories(pc / "tones");
    ASSERT_TRUE(testsupport::makeSoundOnlyMatroska(pc / "Ring.mkv", {"Ring Title", "Ring Artist", ""}));
    ASSERT_TRUE(testsupport::makeSoundOnlyMatroska(pc / "tones" / "Untagged Tone.mkv"));
    ASSERT_TRUE(testsupport::makeFileOfItsKind(pc / "clip.mkv"));
    for (const Case& c :
         {Case{{DT_MusicAllSong}, {{DT_MusicAllSong, 2}}, false}, Case{{DT_Movies}, {{DT_Movies, 1}}, true},
          Case{{DT_MusicAllSong, DT_Movies}, {{DT_MusicAllSong, 2}, {DT_Movies, 1}}, false}}) {
        SCOPED_TRACE(c.ticked.size() == 2 ? "songs and movies" : c.ticked.front() == DT_Movies ? "movies" : "songs");
        const int asked = popups.count();
        popups.answerNext(PopupAnswer::press(QStringLiteral("TranscodeButton")));
        C1ClickPageWizard* wizard = open(TRANS_PC2DEVICE);
        C1ClickPreparePage* page = preparePage(wizard);
        ASSERT_TRUE(page);
        page->srcSelect()->srcLocal()->onSelected({qpath(pc)});
        choose(page->srcSelect()->desDevList(), kBen);
        tickOnly(page, c.ticked);
        transfer(page);

        auto* result = current<C1ClickResultPage>(wizard);
        ASSERT_TRUE(result) << "no result page";
        EXPECT_EQ(result->typeCounts(), c.arrived);
        EXPECT_FALSE(result->hasFailed());
        ASSERT_EQ(popups.count(), asked + 1) << "asked once, before the conversions";
        EXPECT_EQ(popups.seen()[asked].className, QStringLiteral("CTranscodeQuestion"));
        EXPECT_EQ(popups.seen()[asked].text, transcodeQuestionText(!c.videosAlone));
        emit result->sigComplete();
    }
    QStringList songNames;
    for (const CKvID& song : TransferEnv::itemsOf(kBen, DT_MusicAllSong)) {
        std::list<CKvVarValue> values;
        DevBridge_GetAttributes(song, {L"A_NAME"}, &values);
        songNames << QString::fromWCharArray(values.size() == 1 && values.front().wstr() ? values.front().wstr() : L"");
    }
    songNames.sort();
    EXPECT_EQ(songNames, (QStringList{QStringLiteral("Ring Title"), QStringLiteral("Ring Title"),
                                      QStringLiteral("Untagged Tone"), QStringLiteral("Untagged Tone")}));
    EXPECT_EQ(TransferEnv::itemsOf(kBen, DT_Movies).size(), 2u);
}

// Nothing of what was ticked exists: the nothing-found page names the
// source, and no copy call is made; "I got it" starts again.
TEST_F(OneClickFlow, NothingFoundNamesTheSourceAndMakesNoCopy)
{
    struct Case
    {
        int mode;
        QVector<int> types;
        QString name;
    };
    start();
    for (const Case& c : {Case{TRANS_DEVICE2PC, {DT_Photo}, QStringLiteral("Ben")},
                          Case{TRANS_PC2DEVICE, {DT_MusicAllSong}, qpath(pc)}}) {
        SCOPED_TRACE(c.mode);
        devbridgetest::clearCalls();
        C1ClickPageWizard* wizard = open(c.mode);
        ASSERT_TRUE(wizard);
        C1ClickPreparePage* page = preparePage(wizard);
        if (c.mode == TRANS_DEVICE2PC) {
            choose(page->srcSelect()->srcDevList(), kBen);
            page->srcSelect()->desLocal()->onSelected({qpath(pc)});
        } else {
            page->srcSelect()->srcLocal()->onSelected({qpath(pc)});
            choose(page->srcSelect()->desDevList(), kBen);
        }
        tickOnly(page, c.types);
        const CKvID firstId = wizard->operationId();
        transfer(page);

        auto* nothing = current<CNoItemTransPage>(wizard);
        // No copy started: it would have asked for an operation id.
        EXPECT_EQ(wizard->operationId(), firstId);
        ASSERT_TRUE(nothing);
        EXPECT_EQ(nothing->name(), c.name);
        EXPECT_TRUE(nothing->title()->subTitle()->text().contains(c.name));
        EXPECT_FALSE(nothing->skipLink()->isVisible());
        EXPECT_TRUE(env.calls("DevBridge_ExportItems").empty());
        EXPECT_TRUE(env.calls("DevBridge_ImportFiles").empty());

        nothing->button()->click();
        testsupport::waitUntil([&] { return preparePage(wizard) != nullptr; });
        EXPECT_TRUE(preparePage(wizard));
        EXPECT_FALSE(wizard->isTransferStarted());
        // Back on a fresh prepare page leaves the wizard.
        tiles->onBack();
        EXPECT_EQ(tiles->wizard(), nullptr);
    }
}

// A PC folder of which nothing is taken (a text file, a song stored without
// an extension): no copy is made, and the result names each file as of no
// known type, never a page of nothing found that names none.
TEST_F(OneClickFlow, AFolderOfFilesNothingTakesEndsOnAResultNamingThem)
{
    start();
    testsupport::writeFileBytes(pc / "notes.txt", "plain text");
    testsupport::writeFileBytes(pc / "Music" / "Tone 12", songs.begin()->second.bytes);
    testsupport::writeFileBytes(pc / "Voicemail" / "Call 1.amr", "#!AMR\n");
    devbridgetest::clearCalls();
    C1ClickPageWizard* wizard = open(TRANS_PC2DEVICE);
    ASSERT_TRUE(wizard);
    C1ClickPreparePage* page = preparePage(wizard);
    page->srcSelect()->srcLocal()->onSelected({qpath(pc)});
    choose(page->srcSelect()->desDevList(), kBen);
    tickOnly(page, {DT_MusicAllSong, DT_Photo});
    transfer(page);

    auto* result = current<C1ClickResultPage>(wizard);
    ASSERT_TRUE(result) << "not a result page";
    EXPECT_EQ(result->totalCount(), 0);
    QStringList named;
    for (const FailedFile& file : result->failedFiles()) {
        named << file.name;
        const QString reason = file.typeName == fileTypeInfoByType(DT_VoiceMail).displayName
                                   ? QObject::tr("read from a device backup; cannot be imported")
                                   : QObject::tr("not taken: unknown type");
        EXPECT_TRUE(QStringList({file.typeName, file.reason}).contains(reason)) << file.name.toStdString();
    }
    named.sort();
    EXPECT_EQ(named, (QStringList{qpath(pc / "Music" / "Tone 12"), qpath(pc / "Voicemail" / "Call 1.amr"),
                                  qpath(pc / "notes.txt")}));
    EXPECT_TRUE(env.calls("DevBridge_ImportFiles").empty());
    // Nothing was stored: the import failed, in orange, and names its first files.
    EXPECT_EQ(result->end(), TransferEnd::Failed);
    EXPECT_EQ(result->titleLabel()->text(), transferTitlePlainText(TransferEnd::Failed));
    EXPECT_EQ(result->pictureFile(), QStringLiteral("../res/transfer/iphone_stopped.png"));
    EXPECT_TRUE(result->failedLabel()->isVisible());
    const QString tip = result->failedLabel()->text();
    EXPECT_TRUE(tip.contains(QStringLiteral("notes.txt (") + QObject::tr("not taken: unknown type") + QLatin1Char(')')))
        << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("Call 1.amr (")
                             + QObject::tr("read from a device backup; cannot be imported") + QLatin1Char(')')))
        << tip.toStdString();
}

// The direction tiles are reached with Tab, lit while they have the focus,
// and chosen with Space or Return as with a click.
TEST_F(OneClickFlow, TheDirectionTilesTakeTheKeyboardFocus)
{
    start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    const QList<CTypeselectBtn*> shown = tiles->tiles();
    ASSERT_EQ(shown.size(), 3);
    shown[0]->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(testsupport::waitUntil([&] { return shown[0]->hasFocus(); }));
    EXPECT_TRUE(hasDropShadow(shown[0])) << "lit as under the mouse";
    QTest::keyClick(shown[0], Qt::Key_Tab);
    EXPECT_TRUE(shown[1]->hasFocus());
    EXPECT_FALSE(hasDropShadow(shown[0]));
    QTest::keyClick(shown[1], Qt::Key_Backtab);
    ASSERT_TRUE(shown[0]->hasFocus());
    QTest::keyClick(shown[0], Qt::Key_Space);
    ASSERT_NE(tiles->wizard(), nullptr);
    EXPECT_EQ(tiles->wizard()->mode(), shown[0]->mode());
}

// A direction chosen again while its wizard is open (a second click that
// arrives before the tiles are gone) opens no second wizard: the first one
// stays, shown, and Back leaves the tiles alone.
TEST_F(OneClickFlow, AChoiceWhileAWizardIsOpenOpensNoSecondOne)
{
    start();
    C1ClickPageWizard* first = open(TRANS_DEVICE2PC);
    ASSERT_NE(first, nullptr);
    for (int mode : {TRANS_DEVICE2PC, TRANS_PC2DEVICE}) {
        EXPECT_EQ(open(mode), first) << mode;
        EXPECT_EQ(tiles->count(), 2) << "the tiles and one wizard";
        EXPECT_EQ(tiles->currentWidget(), first);
        EXPECT_EQ(first->mode(), TRANS_DEVICE2PC);
    }
    emit first->sigBack();
    QCoreApplication::processEvents();
    EXPECT_EQ(tiles->wizard(), nullptr);
    EXPECT_EQ(tiles->count(), 1);
    EXPECT_EQ(tiles->currentIndex(), 0);
}

TEST_F(OneClickFlow, DeviceToDeviceNeedsTwoDevices)
{
    start();
    ben->setConnected(false);
    env.harness.step();
    ASSERT_TRUE(testsupport::waitUntil([] { return CUIController::instance()->getDevList(-1).size() == 1; }));
    popups.answerNext(PopupAnswer::press(QStringLiteral("OK")));
    EXPECT_EQ(open(TRANS_DEVICE2DEVICE), nullptr);
    ASSERT_EQ(popups.count(), 1);
    EXPECT_EQ(popups.seen()[0].text, QStringLiteral("Please connect 2 devices at least."));
    EXPECT_EQ(tiles->currentIndex(), 0);
}

// The last device leaves while the copy runs: the copy stops and the wizard
// starts again at a fresh prepare page, with no result stacked on it.
TEST_F(OneClickFlow, LastDeviceLeavingDuringTheCopyRestartsAtAFreshPreparePage)
{
    C1ClickPageWizard* wizard = nullptr;
    C1ClickPreparePage* page = prepareHeldExportOfTheLastDevice(wizard);
    bool progressShown = false;
    whenCopyWaits([&] {
        progressShown = current<C1ClickProgressPage>(wizard) != nullptr;
        loseTheLastDevice();
    });
    transfer(page);
    testsupport::waitUntil([&] { return preparePage(wizard) != nullptr; });

    EXPECT_TRUE(progressShown);
    ASSERT_EQ(tiles->wizard(), wizard);
    ASSERT_TRUE(preparePage(wizard));
    EXPECT_FALSE(wizard->isTransferStarted());
    QApplication::processEvents();
    EXPECT_EQ(wizard->pages()->count(), 1);
    devbridgetest::resetControls();
}

// Keeps an object alive past its deleteLater() while it lives: swallows its
// deferred deletion, which it repeats on its own end.
class DeletionDelay : public QObject
{
public:
    explicit DeletionDelay(QObject* held) : m_held(held) { held->installEventFilter(this); }
    ~DeletionDelay() override
    {
        if (m_held) {
            m_held->removeEventFilter(this);
            if (m_swallowed)
                m_held->deleteLater();
        }
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::DeferredDelete)
            return false;
        m_swallowed = true;
        return true;
    }

private:
    QPointer<QObject> m_held;
    bool m_swallowed = false;
};

// The same while the left progress page still waits for its deletion when
// the copy returns: it is out of the tab all the same, so no result lands
// on the fresh flow.
TEST_F(OneClickFlow, TheReturningCopyAddsNoResultWhileTheLeftProgressPageAwaitsItsDeletion)
{
    C1ClickPageWizard* wizard = nullptr;
    C1ClickPreparePage* page = prepareHeldExportOfTheLastDevice(wizard);
    std::unique_ptr<DeletionDelay> delay;
    QPointer<C1ClickProgressPage> progress;
    whenCopyWaits([&] {
        progress = current<C1ClickProgressPage>(wizard);
        if (progress)
            delay = std::make_unique<DeletionDelay>(progress);
        loseTheLastDevice();
    });
    transfer(page);
    testsupport::waitUntil([&] { return preparePage(wizard) != nullptr; });

    ASSERT_TRUE(progress) << "the progress page was kept";
    EXPECT_FALSE(wizard->pages()->contains(progress));
    ASSERT_TRUE(preparePage(wizard));
    EXPECT_EQ(wizard->pages()->count(), 1);
    for (int i = 0; i < wizard->pages()->count(); ++i)
        EXPECT_FALSE(qobject_cast<C1ClickResultPage*>(wizard->pages()->widget(i))) << "a result on the fresh flow";
    delay.reset();
    devbridgetest::resetControls();
}

// The backup behind the messages is encrypted: the password page comes
// first; a wrong password keeps it, the right one goes on to the copy, which
// waits for the backup and exports the conversation.
TEST_F(OneClickFlow, EncryptedBackupAsksForThePasswordUntilItIsRight)
{
    anna->addMessageThread("+15550100", {"Hello", "Hi there"});
    anna->set("Backup", "Encrypted", "1").set("Backup", "Password", "sesame").set("Backup", "DurationMs", "600");
    start();
    C1ClickPageWizard* wizard = open(TRANS_DEVICE2PC);
    C1ClickPreparePage* page = prepareExport(wizard, kAnna, {DT_Message});
    transfer(page);

    auto* password = current<CPWProtectedTransPage>(wizard);
    ASSERT_TRUE(password);
    EXPECT_EQ(password->getID(), CKvID(kAnna));
    EXPECT_FALSE(password->button()->isVisible());
    EXPECT_EQ(password->title()->title()->text(), QStringLiteral("Decrypt iTunes Backup"));
    EXPECT_TRUE(backStates.last());

    password->content()->onTextChanged(QStringLiteral("wrong"));
    emit password->content()->sigDecrypt();
    EXPECT_EQ(password->state(), CTipTransPageBase::Failed);
    EXPECT_EQ(password->currentUsageAction(), L"invalid_pw");
    EXPECT_EQ(password->title()->title()->text(), QStringLiteral("Invalid iTunes Backup Password"));
    EXPECT_EQ(current<CPWProtectedTransPage>(wizard), password);

    password->content()->onTextChanged(QStringLiteral("sesame"));
    emit password->content()->sigDecrypt();
    testsupport::waitUntil([&] { return current<C1ClickResultPage>(wizard) != nullptr; }, 20000);
    auto* result = current<C1ClickResultPage>(wizard);
    ASSERT_TRUE(result);
    EXPECT_GT(result->totalCount(), 0);
    EXPECT_EQ(env.calls("DevBridge_ExportItems").size(), 1u);
}

// Contacts are kept in iCloud: the iCloud page; Verify while it is still on
// keeps the page, and once the user switched it off the copy goes on.
TEST_F(OneClickFlow, ICloudPageVerifiesUntilTheSwitchIsOff)
{
    anna->addContact("Ada", "Lovelace", {"+15550101"});
    anna->set("iCloud", "Contacts", "1");
    start();
    C1ClickPageWizard* wizard = open(TRANS_DEVICE2PC);
    C1ClickPreparePage* page = prepareExport(wizard, kAnna, {DT_Contact});
    transfer(page);

    auto* icloud = current<CiCloudSwitchOnTransPage>(wizard);
    ASSERT_TRUE(icloud);
    EXPECT_EQ(icloud->categories(), QVector<CKvID>{CKvID(kAnna) + CKvID(DT_Contact)});
    EXPECT_EQ(icloud->mask(), 0);
    EXPECT_EQ(icloud->title()->title()->text(), QStringLiteral("Close iCloud"));

    icloud->button()->click();
    EXPECT_EQ(icloud->state(), CTipTransPageBase::Failed);
    EXPECT_EQ(icloud->title()->title()->text(), QStringLiteral("iCloud Is Still On"));
    EXPECT_TRUE(icloud->title()->subTitle()->text().contains(QStringLiteral("'Anna'")));
    EXPECT_EQ(current<CiCloudSwitchOnTransPage>(wizard), icloud);

    anna->set("iCloud", "Contacts", "0").writeFacts();
    icloud->button()->click();
    testsupport::waitUntil([&] { return current<C1ClickResultPage>(wizard) || current<CNoItemTransPage>(wizard); });
    EXPECT_EQ(icloud->state(), CTipTransPageBase::Prompt);
    EXPECT_TRUE(current<C1ClickResultPage>(wizard) || current<CNoItemTransPage>(wizard));
    EXPECT_EQ(env.calls("DevBridge_ExportItems").size(), 1u);
}

// Back on a tip page starts again at a fresh prepare page and stops only
// the wizard's own work.
TEST_F(OneClickFlow, BackOnATipPageStartsAgain)
{
    anna->set("iCloud", "Notes", "1");
    start();
    C1ClickPageWizard* wizard = open(TRANS_DEVICE2PC);
    C1ClickPreparePage* page = prepareExport(wizard, kAnna, {DT_Note});
    transfer(page);
    ASSERT_TRUE(current<CiCloudSwitchOnTransPage>(wizard));

    // Another window's export runs meanwhile; Back comes while it waits.
    CopyWindow other;
    const fs::path elsewhere = testsupport::makeTempDir("elsewhere");
    devbridgetest::holdCalls({.function = "DevBridge_ExportItems"});
    quint64 otherStatus = 1;
    bool otherDone = false;
    QTimer::singleShot(0, [&] {
        otherStatus = other.run(std::make_unique<CDoCopyExec>(true, false),
                                side(TRANS_DEVICE2PC, env.itemsOf(kAnna, DT_Photo)),
                                side(TRANS_DEVICE2PC, {}, {qpath(elsewhere)}));
        otherDone = true;
    });
    whenCopyWaits([&] {
        tiles->onBack();
        devbridgetest::releaseCalls();
    });
    testsupport::waitUntil([&] { return otherDone; }, 20000);

    EXPECT_EQ(tiles->wizard(), wizard);
    EXPECT_TRUE(preparePage(wizard));
    ASSERT_TRUE(otherDone);
    EXPECT_EQ(otherStatus, 0u);
    EXPECT_EQ(env.exportedFiles(elsewhere, DT_Photo), photos);
    devbridgetest::resetControls();
    EXPECT_TRUE(env.usageActions().contains(QStringLiteral("icloud/trigger/11/1")));
}

// Where a 1-Click flow is, past the choice, when its chosen device leaves.
enum class Leaving
{
    HeardWhileLoading, // the program hears of it while the load still waits on the device
    UnpluggedWhileLoading, // the load fails on the device first; the program hears of it after
    OnATipPage, // the iCloud page waits
};

struct LeaveCase
{
    const char* name;
    Leaving when;
};

void PrintTo(const LeaveCase& c, std::ostream* out)
{
    *out << c.name;
}

class OneClickChosenLeaves : public OneClickFlow, public ::testing::WithParamInterface<LeaveCase>
{
};

// Anna, the chosen source, leaves after Transfer was pressed, while her
// notes load or while the iCloud page waits; Ben stays. The flow stops
// there and starts again at a fresh prepare page: it goes on with nothing
// of Anna's, nothing is copied, and it never says that nothing was found.
TEST_P(OneClickChosenLeaves, TheFlowStartsAgainAtAFreshPreparePage)
{
    const LeaveCase& c = GetParam();
    if (c.when == Leaving::OnATipPage)
        anna->set("iCloud", "Notes", "1");
    start();
    C1ClickPageWizard* wizard = open(TRANS_DEVICE2PC);
    C1ClickPreparePage* page = prepareExport(wizard, kAnna, {DT_Note});
    ASSERT_TRUE(page);
    const QPointer<C1ClickPreparePage> first(page);
    const auto startedAgain = [&] {
        return testsupport::waitUntil([&] {
            C1ClickPreparePage* shown = preparePage(wizard);
            return shown && shown != first && !shown->isStarted();
        });
    };
    bool nothingFound = false;
    QObject::connect(wizard->pages(), &CTab::currentChanged,
                     [&] { nothingFound = nothingFound || current<CNoItemTransPage>(wizard); });
    bool loading = false;
    bool fresh = false;
    const fs::path unplugged = anna->folder().string() + ".unplugged";
    if (c.when != Leaving::OnATipPage) {
        devbridgetest::holdCalls({.function = "DevBridge_LoadCategory"});
        whenCallWaits("DevBridge_LoadCategory", [&] {
            loading = preparePage(wizard) == page && page->isStarted();
            if (c.when == Leaving::HeardWhileLoading) {
                // An unplug would end the held call at once; the load goes
                // on once the flow has had its chance to stop it.
                env.harness.inject(kAnna, DevOffLine);
                fresh = startedAgain();
            } else {
                // Her folder goes before the library looks at the devices again.
                fs::rename(anna->folder(), unplugged);
            }
            devbridgetest::releaseCalls();
        });
    }
    transfer(page);
    if (c.when != Leaving::HeardWhileLoading) {
        if (c.when == Leaving::OnATipPage) {
            ASSERT_TRUE(current<CiCloudSwitchOnTransPage>(wizard));
            anna->setConnected(false);
        }
        env.harness.step();
        fresh = startedAgain();
    }

    EXPECT_TRUE(loading || c.when == Leaving::OnATipPage) << "Anna left before her notes were loaded";
    EXPECT_TRUE(fresh) << "the flow went on";
    EXPECT_FALSE(nothingFound) << "the flow said nothing was found on a device that left";
    QApplication::processEvents();
    EXPECT_FALSE(wizard->isTransferStarted());
    EXPECT_EQ(wizard->pages()->count(), 1);
    EXPECT_TRUE(env.calls("DevBridge_ExportItems").empty());
    EXPECT_EQ(popups.count(), 1) << "her leaving is said once";
    devbridgetest::resetControls();
}

INSTANTIATE_TEST_SUITE_P(Places, OneClickChosenLeaves,
                         ::testing::Values(LeaveCase{"HeardWhileLoading", Leaving::HeardWhileLoading},
                                           LeaveCase{"UnpluggedWhileLoading", Leaving::UnpluggedWhileLoading},
                                           LeaveCase{"OnATipPage", Leaving::OnATipPage}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each tile clicked as a person clicks it, on its picture and on its text,
// the pointer over it: the tile row gives way to the wizard while the tile
// loses its hover face. Its shadow is switched off, never deleted: deleted
// from the leave that hiding the row sends, it was freed while Qt still
// walked the tile's children, and the window crashed.
TEST_F(OneClickFlow, ATileClickedWherePeopleClickOpensItsWizardAndKeepsTheTileWhole)
{
    start();
    for (CTypeselectBtn* tile : tiles->tiles()) {
        for (QLabel* part : {tile->textLabel(), tile->iconLabel()}) {
            SCOPED_TRACE(testing::Message() << "tile " << tile->mode() << ", " << part->metaObject()->className()
                                            << (part == tile->textLabel() ? " text" : " picture"));
            testsupport::pointAt(part);
            ASSERT_TRUE(tile->isHovered());
            EXPECT_TRUE(hasDropShadow(tile));
            const QPointer<QGraphicsEffect> shadow = tile->graphicsEffect();

            testsupport::clickAt(part);
            C1ClickPageWizard* wizard = tiles->wizard();
            ASSERT_TRUE(wizard);
            EXPECT_EQ(wizard->mode(), tile->mode());
            EXPECT_EQ(tiles->currentWidget(), wizard);
            EXPECT_FALSE(tile->isVisible());
            EXPECT_TRUE(shadow) << "the shadow was deleted while the row was hidden";
            EXPECT_FALSE(tile->isHovered());
            EXPECT_FALSE(hasDropShadow(tile));

            tiles->onBack();
            ASSERT_TRUE(testsupport::waitUntil([&] { return tiles->wizard() == nullptr; }));
            EXPECT_TRUE(tile->isVisible());
        }
    }
}

// The copy is cancelled while the progress page shows: the result page
// shows what happened, and nothing is left half-written.
TEST_F(OneClickFlow, ACopyCancelledOnTheProgressPageEndsOnTheResultPage)
{
    start();
    C1ClickPageWizard* wizard = open(TRANS_DEVICE2PC);
    C1ClickPreparePage* page = prepareExport(wizard, kAnna, {DT_Photo});
    devbridgetest::holdCalls({.function = "DevBridge_ExportItems"});
    QString progressTitle;
    bool polling = false;
    whenCopyWaits([&] {
        if (auto* progress = current<C1ClickProgressPage>(wizard)) {
            progressTitle = progress->title()->title()->text();
            polling = progress->isPolling();
        }
        DevBridge_Cancel(wizard->operationId());
    });
    transfer(page);
    testsupport::waitUntil([&] { return current<C1ClickResultPage>(wizard) != nullptr; });

    EXPECT_EQ(progressTitle, QStringLiteral("Preparing..."));
    EXPECT_TRUE(polling);
    ASSERT_TRUE(current<C1ClickResultPage>(wizard));
    EXPECT_TRUE(TransferEnv::partialFiles(pc).empty());
    devbridgetest::resetControls();
}

// How a copy of Anna's songs to Ben stops after the first song.
struct StopCase
{
    const char* name;
    TransferEnd end;
    int unplugged; // the device that unplugs itself, 0 for a cancel
};

void PrintTo(const StopCase& c, std::ostream* out)
{
    *out << c.name;
}

class OneClickStops : public OneClickFlow, public ::testing::WithParamInterface<StopCase>
{
};

// The copy stops once the first song is on Ben: Ben or Anna unplugged, or
// the copy cancelled. The result page does not read as a success (title,
// picture), says what stopped it in the words of the category pages' results,
// counts what Ben holds when he is back and names the other song with its
// reason, in Details too.
TEST_P(OneClickStops, APageThatSaysSoCountsWhatArrivedAndNamesTheRest)
{
    const StopCase& c = GetParam();
    const int64_t firstSong = static_cast<int64_t>(songs.at("one.mp3").bytes.size());
    testsupport::FixtureDevice* unplugged = c.unplugged == kAnna ? anna : c.unplugged == kBen ? ben : nullptr;
    if (unplugged)
        unplugged->set("Faults", "UnplugAfterBytes", std::to_string(firstSong + 1));
    start();
    C1ClickPageWizard* wizard = open(TRANS_DEVICE2DEVICE);
    ASSERT_TRUE(wizard);
    C1ClickPreparePage* page = preparePage(wizard);
    choose(page->srcSelect()->srcDevList(), kAnna);
    choose(page->srcSelect()->desDevList(), kBen);
    tickOnly(page, {DT_MusicAllSong});
    if (!unplugged) {
        // The copy waits a byte into the second song, the first one whole on
        // Ben: the cancel comes there, never inside the first song.
        devbridgetest::pauseTransfersAfter(firstSong + 1);
        testsupport::whenReady(
            &window,
            [wizard, firstSong] {
                TaskProgressRecord record;
                record.reset();
                return DevBridge_GetProgress(&record, wizard->operationId()) == 0 && record.done > firstSong
                       && !record.finished;
            },
            [wizard] {
                DevBridge_Cancel(wizard->operationId());
                devbridgetest::resumeTransfers();
            });
    }
    transfer(page);
    auto* result = current<C1ClickResultPage>(wizard);
    ASSERT_TRUE(result) << "no result page";
    const QString lost = c.end == TransferEnd::DestinationLost ? QStringLiteral("Ben")
                         : c.end == TransferEnd::SourceLost    ? QStringLiteral("Anna")
                                                               : QString();
    EXPECT_EQ(result->end(), c.end);
    EXPECT_EQ(result->titleLabel()->text(), QStringLiteral("Transfer Cancelled!"));
    EXPECT_EQ(result->pictureFile(), QStringLiteral("../res/transfer/iphone_stopped.png"));
    EXPECT_EQ(result->totalCount(), 1);
    EXPECT_EQ(result->failedCount(), 1);
    const QString reason = failReasonText(c.end == TransferEnd::Cancelled ? FailReason::Cancelled
                                                                          : FailReason::DeviceLost);
    ASSERT_FALSE(reason.isEmpty());
    const QVector<NamedFailure> named{
        {QStringLiteral("two.mp3"), c.end == TransferEnd::Cancelled ? FailReason::Cancelled : FailReason::DeviceLost}};
    EXPECT_TRUE(result->failedLabel()->isVisibleTo(result));
    EXPECT_EQ(result->failedLabel()->text(), transferStopTipText(c.end, lost, 1, named, 1));
    EXPECT_TRUE(result->failedLabel()->text().contains(QStringLiteral("two.mp3 (%1)").arg(reason))
                || c.end == TransferEnd::DestinationLost);
    // Details: the song not stored, with its reason.
    QStringList rows;
    popups.answerNext(PopupAnswer::run([&](QWidget* popup) {
        if (auto* dialog = qobject_cast<CFailedFilesDialog*>(popup))
            for (int i = 0; i < dialog->fileList()->topLevelItemCount(); ++i)
                rows << dialog->fileList()->topLevelItem(i)->text(1) + QLatin1Char('|')
                            + dialog->fileList()->topLevelItem(i)->text(2);
        PopupAnswer::press(QStringLiteral("OkButton")).apply(popup);
    }));
    emit result->failedLabel()->linkActivated(QStringLiteral("Detail"));
    EXPECT_EQ(rows, QStringList{QStringLiteral("two.mp3|") + reason});

    // What Ben holds once he is back is what the page counted; Anna keeps hers.
    for (testsupport::FixtureDevice* device : {anna, ben})
        device->reconnect();
    env.harness.step();
    ASSERT_TRUE(testsupport::waitUntil([] { return CUIController::instance()->getDevList(-1).size() == 2; }));
    EXPECT_EQ(env.storedFiles(kBen, DT_MusicAllSong), filesOf(songs, {"one.mp3"}));
    EXPECT_EQ(TransferEnv::itemsOf(kBen, DT_MusicAllSong).size(), 1u);
    EXPECT_EQ(env.storedFiles(kAnna, DT_MusicAllSong), songs);
    devbridgetest::resetControls();
}

INSTANTIATE_TEST_SUITE_P(Endings, OneClickStops,
                         ::testing::Values(StopCase{"DestinationUnplugged", TransferEnd::DestinationLost, kBen},
                                           StopCase{"SourceUnplugged", TransferEnd::SourceLost, kAnna},
                                           StopCase{"Cancelled", TransferEnd::Cancelled, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
