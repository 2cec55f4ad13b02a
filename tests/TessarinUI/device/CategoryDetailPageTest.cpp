// The category detail page over a folder device, inside its category page:
// the pages per category, type switching, Back (also with an album open),
// the paired refreshes, deletion with and without confirmation, new albums
// and playlists, adding songs to a playlist, the transfer windows' hand-over,
// the busy state around work, and the device leaving or the page going
// while the device library still works.

#include "device/CategoryDetailPage.h"

#include "DevBridgeTestControl.h"
#include "DevicePageEnv.h"
#include "content/models/ItemModel.h"
#include "content/models/ItemRoles.h"
#include "content/pages/DetailPageBars.h"
#include "content/pages/PlayListDetailPage.h"
#include "content/pages/PlaylistRightPage.h"
#include "content/views/IconView.h"
#include "content/views/ItemToolBar.h"
#include "content/views/PlaylistView.h"
#include "content/views/ToolBarOp.h"
#include "core/controller/DataCategory.h"
#include "core/controller/LoadedCategories.h"
#include "core/tasks/SyncTaskMgr.h"
#include "device/CategoryTypePage.h"
#include "device/DevCategory.h"
#include "transfer/ImportWindow.h"
#include "transfer/TransPages.h"
#include "transfer/TransWindows.h"
#include "transfer/TransferResultPopup.h"
#include "widgets/Edits.h"
#include "widgets/IconButton.h"
#include "widgets/SyncButton.h"

#include "TessarinUI/transfer/WindowHost.h"
#include "support/PopupAnswerer.h"
#include "support/QtWait.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

using controllertest::makeId;
using testsupport::PopupAnswer;

namespace {

// First part of the ids built with makeId here: {1, type} names a category of the phone, {1, type,
// key} an item or container in it.
constexpr int Device = 1;

CKvID category(int type)
{
    return makeId({Device, type});
}

// Reads the whole file. A file that can't be opened gives an empty string, so a caller's search
// for a name in it fails its expectation instead of stopping the test.
std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test gets its own phone with three photos, three songs, an empty playlist, an album of one
// photo and one contact, and a shown window with the category page in it. The tests act on the
// detail page as its tool bar or grid would, then compare the page, the recorded DevBridge calls
// and the phone's files. Work and questions run in event loops nested inside the triggering call,
// so answers, holds and timers have to be set up before that call.
class CategoryDetailPageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        phone = &env.addDevice(Device, "Anna");
        // The keys are kept because the tests build item ids from them. File names carry the
        // index, not the key: photos[1] is the key of photo1.jpg.
        for (int i = 0; i < 3; ++i)
            photos.push_back(phone->addMedia(DT_Photo, "photo" + std::to_string(i) + ".jpg", "jpeg"));
        for (int i = 0; i < 3; ++i)
            songs.push_back(phone->addMedia(DT_MusicAllSong, "song" + std::to_string(i) + ".mp3", "mp3",
                                            {{"A_NAME", "text", "Song " + std::to_string(i)}}));
        // "Road" stays empty, while "Summer" gets photo0 only, which is why the opened album is
        // expected to list exactly one row.
        playlist = phone->addContainer(DT_Music, "Road");
        album = phone->addContainer(DT_Album, "Summer");
        phone->addEntry(DT_Album, album, DT_Photo, photos[0]);
        phone->addContact("Ada", "Lovelace");
        env.start();
        env.setReady(Device, true);
        // A static of the class, so it is set before the page is constructed below.
        CCategoryTypePage::initDelayMs = 0;
        // The window is the parent and deletes the page with the fixture. Two tests delete it
        // earlier; a QObject deleted early leaves its parent's child list, so it is not deleted
        // twice.
        categories = new CCategoryPage(Device, &window);
        (new QVBoxLayout(&window))->addWidget(categories);
        window.resize(1100, 720);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The tests count rows and calls, so they begin only once the grid has no picture or audio
        // type pending. If this times out, the fatal failure in SetUp keeps the test body from
        // running with detail still null.
        ASSERT_TRUE(testsupport::waitUntil([&] {
            return categories->grid()->pendingTypes(CT_Picture).isEmpty()
                   && categories->grid()->pendingTypes(CT_Audio).isEmpty();
        }));
        // Owned by categories. After a test deletes categories this pointer dangles, so those
        // tests ask a QPointer instead.
        detail = categories->detailPage();
    }

    // Holds and failures set through devbridgetest are not part of the fixture object; without the
    // reset they could reach into the next test.
    void TearDown() override { devbridgetest::resetControls(); }

    // As a click on the category's grid button shows it.
    CDetailPage* show(int type)
    {
        // The events are processed before the current page is read, so that work the switch has
        // posted is done first.
        emit categories->grid()->sigShowType(type);
        QCoreApplication::processEvents();
        return detail->currentPage();
    }

    void check(CDetailPage* page, std::initializer_list<int32_t> keys, int type)
    {
        // 2 is the value of Qt::Checked. The type has to be the category the keys came from, as it
        // is the middle part of the item's id.
        for (int32_t key : keys)
            page->model()->setCheckState(makeId({Device, type, key}), 2, true);
    }

    // Clicks the real button, so a hidden or disabled one fails the test. The click is delivered
    // synchronously: a question or transfer window it opens has run and closed before this
    // returns. A failed ASSERT leaves only this function, not the calling test.
    static void press(CDetailPage* page, int code)
    {
        CIconButton* button = page->toolBar()->button(code);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << code;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Counts the recorded attribute reads that mention DeviceName. The total runs on from the last
    // clearCalls, so callers compare a value from before with one from after.
    int factReads() const
    {
        int reads = 0;
        for (const devbridgetest::Call& call : env.harness.calls("DevBridge_GetAttributes"))
            reads += call.arguments.find(L"DeviceName") != std::wstring::npos ? 1 : 0;
        return reads;
    }

    // Runs action once, from the event loop, as soon as a delete waits in
    // the device library's hold.
    void onceDeleteIsHeld(std::function<void()> action)
    {
        // The hold is set before the caller starts the delete, so the call can't slip through.
        // This function returns at once; the action runs later from the event loop the delete
        // waits in, and may therefore use the caller's locals by reference.
        devbridgetest::holdCalls({"DevBridge_DeleteItems"});
        QObject::connect(&heldWatch, &QTimer::timeout, [this, action] {
            if (devbridgetest::heldCalls("DevBridge_DeleteItems") != 1)
                return;
            // Stopped before the action, which may itself run events or wait: another tick in
            // there would find the delete still held and run the action a second time.
            heldWatch.stop();
            action();
        });
        heldWatch.start(10);
    }

    std::filesystem::path photoFile(int index) const
    {
        // Takes the index used in SetUp, not the item key: photoFile(0) ends in files/photo0.jpg.
        return phone->categoryFolder(DT_Photo) / "files" / ("photo" + std::to_string(index) + ".jpg");
    }

    // Members are destroyed in reverse order, so the timer and the window with its pages go before
    // the env they work with. Keep env first.
    DevicePageEnv env;
    testsupport::FixtureDevice* phone = nullptr;
    std::vector<int32_t> photos;
    std::vector<int32_t> songs;
    int32_t playlist = 0;
    int32_t album = 0;
    MainWindowDouble window;
    CCategoryPage* categories = nullptr;
    CCategoryDetailPage* detail = nullptr;
    QTimer heldWatch;
};

TEST_F(CategoryDetailPageTest, HoldsOnePagePerCategoryInTableOrderContactsFirst)
{
    // The position in this table is the expected widget index, so the order matters as much as the
    // pairs: contacts at 0, podcasts at 16.
    const std::vector<std::pair<int, const char*>> expected = {
        {DT_Contact, "CContactDetailPage"},    {DT_Message, "CNeedBackupDetailPage"},
        {DT_Note, "CNoteDetailPage"},          {DT_VoiceMail, "CNeedBackupDetailPage"},
        {DT_Book, "CListDetailPage"},          {DT_Photo, "CPhotoDetailPage"},
        {DT_Album, "CAlbumDetailPage"},        {DT_Movies, "CMediaDetailPage"},
        {DT_TVShows, "CMediaDetailPage"},      {DT_MusicVideo, "CMediaDetailPage"},
        {DT_MusicAllSong, "CMediaDetailPage"}, {DT_Ringtone, "CMediaDetailPage"},
        {DT_AudioBook, "CMediaDetailPage"},    {DT_Music, "CPlayListDetailPage"},
        {DT_VoiceMemo, "CMediaDetailPage"},    {DT_App, "CListDetailPage"},
        {DT_PodCast, "CPodCastDetailPage"},
    };
    // A page of its own, without parent or grid, so no earlier switching has moved its current
    // index.
    CCategoryDetailPage fresh(CKvID(Device), nullptr);
    // Fatal on purpose: with more pages than table rows the loop below would read past the end of
    // expected.
    ASSERT_EQ(fresh.count(), static_cast<int>(expected.size()));
    for (int i = 0; i < fresh.count(); ++i) {
        auto* page = qobject_cast<CDetailPage*>(fresh.widget(i));
        ASSERT_NE(page, nullptr) << i;
        EXPECT_EQ(page->getID(), category(expected[i].first)) << i;
        // Compares the exact class. A qobject_cast to the expected type would also accept a class
        // derived from it.
        EXPECT_STREQ(page->metaObject()->className(), expected[i].second) << i;
    }
    EXPECT_EQ(fresh.currentIndex(), 0);
    EXPECT_EQ(fresh.getID(), category(DT_Contact));
}

// The photos' days come with their list from the refresh's worker: the
// grid lays them out in date groups without reading a creation time.
TEST_F(CategoryDetailPageTest, ThePhotoGridTakesItsDaysFromTheListing)
{
    // Drops the reads made during SetUp, so the count at the end covers only showing and painting
    // this page.
    devbridgetest::clearCalls();
    CDetailPage* page = show(DT_Photo);
    ASSERT_NE(page, nullptr);
    CItemModel* model = page->model();
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->listedDays().size(), 3);
    CIconView* grid = page->iconView();
    ASSERT_NE(grid, nullptr);
    // A valid rectangle for the last row shows that the grid has laid out its items; the group
    // questions below rest on that.
    ASSERT_TRUE(testsupport::waitUntil([&] { return grid->visualRect(model->index(2, 0)).isValid(); }));
    // repaint() paints at once, unlike update(), so a time read caused by painting would be
    // recorded before the calls are counted.
    grid->viewport()->repaint();
    EXPECT_TRUE(grid->iconDelegate()->isGroupStart(model->index(0, 0)));
    // All three photos share one date, so row 0 starts the group and the group holds 3.
    EXPECT_EQ(grid->iconDelegate()->groupSize(grid->iconDelegate()->dateTextOf(model->index(0, 0))), 3);
    int timeReads = 0;
    for (const devbridgetest::Call& call : env.harness.calls("DevBridge_GetAttributes"))
        timeReads += call.arguments.find(L"A_CTIME") != std::wstring::npos;
    EXPECT_EQ(timeReads, 0);
}

TEST_F(CategoryDetailPageTest, SwitchingTypesShowsThePageOfTheMappedType)
{
    struct Case
    {
        int value; // a data type, or above 34 a category group
        int shownType; // the page that shows; -1: the one shown before
    };
    // The order matters for the rows with -1, which keep the page of the row before: CT_Contact
    // shows the contacts, then CT_Video and DT_Calendar both leave them showing.
    const Case cases[] = {
        {DT_Photo, DT_Photo},
        {DT_Contact, DT_Contact},
        {DT_Music, DT_Music},
        {DT_Album, DT_Album},
        {CT_Audio, DT_Music},
        {CT_Podcast, DT_PodCast},
        {CT_Contact, DT_Contact},
        {CT_Video, -1},
        {DT_Calendar, -1},
        // The songs' type, the "Music" entry, shows the playlists; the books
        // are the only type of their category.
        {DT_MusicAllSong, DT_Music},
        {CT_Book, DT_Book},
    };
    show(DT_Contact);
    QSignalSpy switched(detail, &CCategoryDetailPage::sigSwitchType);
    for (const Case& c : cases) {
        const QStringList before = env.usageActions();
        const int shownBefore = detail->shownType();
        // Cleared for each case, so the count of 1 below means one signal per switch, also where
        // the shown page does not change.
        switched.clear();
        emit detail->currentPage()->toolBar()->sigSwitchType(c.value);
        QCoreApplication::processEvents();
        EXPECT_EQ(detail->shownType(), c.shownType == -1 ? shownBefore : c.shownType) << c.value;
        ASSERT_EQ(switched.count(), 1) << c.value;
        // The signal carries the value before mapping: for CT_Audio it is CT_Audio, although the
        // page shown is that of DT_Music.
        EXPECT_EQ(switched.at(0).at(0).toInt(), c.value) << "the value as received";
        EXPECT_TRUE(detail->currentPage()->isVisible()) << c.value;
        // Pages share one place, so apart from the current one none may be visible after a switch,
        // whether or not the page changed.
        for (int i = 0; i < detail->count(); ++i)
            if (detail->widget(i) != detail->currentPage()) {
                EXPECT_FALSE(detail->widget(i)->isVisible()) << c.value << " tab " << i;
            }
        const QStringList after = env.usageActions();
        ASSERT_GT(after.size(), before.size()) << c.value;
        EXPECT_TRUE(after.last().contains(QStringLiteral("change2_file_type"))) << after.last().toStdString();
    }
    // The playlist page shows the playlists the refresh found, the music count reaches the tool bar.
    EXPECT_TRUE(testsupport::waitUntil([&] {
        // The rows of the playlist page's model are songs, three from SetUp. The model is checked
        // for null because this is polled while the refresh may still be running.
        CItemModel* songs = detail->pageOfType(DT_Music)->model();
        return songs && songs->rowCount() == 3;
    }));
}

TEST_F(CategoryDetailPageTest, BackReturnsToTheGridOrFromAnOpenAlbumToTheAlbumList)
{
    CDetailPage* albums = show(DT_Album);
    ASSERT_EQ(categories->currentIndex(), 1);
    QSignalSpy back(detail, &CCategoryDetailPage::sigReturnBack);

    // A page opens an album as a refresh of its id.
    const CKvID summer = makeId({Device, DT_Album, album});
    // The three-part id makes the album list page turn into the page of that one album; its own id
    // changes from {1, DT_Album} to {1, DT_Album, album}.
    emit albums->sigDetailOperate(TBO_REFRESH, summer);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !detail->isBusy(); }));
    EXPECT_EQ(albums->getID(), summer);
    EXPECT_EQ(albums->model()->rowCount(), 1) << "the album's one photo";

    press(albums, TBO_HOME);
    // Waits for the id as well as for the end of the work, because the two-part category id is
    // what tells the album list from an open album.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !detail->isBusy() && albums->getID() == category(DT_Album); }));
    EXPECT_EQ(back.count(), 0);
    EXPECT_EQ(categories->currentIndex(), 1);
    EXPECT_GE(albums->model()->rowCount(), 1) << "the album list again";

    // The same button again, now with the page at its category id: only this press sends
    // sigReturnBack and brings the grid, index 0, to the front.
    press(albums, TBO_HOME);
    EXPECT_EQ(back.count(), 1);
    EXPECT_EQ(categories->currentIndex(), 0) << "the grid";
    EXPECT_TRUE(env.usageActions().last().contains(QStringLiteral("back")));
}

TEST_F(CategoryDetailPageTest, RefreshingContactsReloadsNotesToo_PlaylistsTheSongCount)
{
    show(DT_Contact);
    devbridgetest::clearCalls();
    QSignalSpy counts(detail, &CCategoryDetailPage::sigRefreshType);
    // Called directly and not waited for: the checks below need the refresh to be finished when
    // the call returns.
    detail->refreshCategory(category(DT_Contact), true);
    std::vector<std::wstring> loaded;
    for (const devbridgetest::Call& call : env.harness.calls("DevBridge_LoadCategory"))
        loaded.push_back(call.arguments);
    // Finds the first load naming the given id, written as [device][type]. The results are
    // iterators into the same vector, so comparing them with < compares the order of the calls;
    // both are checked against end() first.
    const auto firstLoad = [&](const wchar_t* category) {
        return std::find_if(loaded.begin(), loaded.end(),
                            [&](const std::wstring& args) { return args.find(category) != std::wstring::npos; });
    };
    ASSERT_NE(firstLoad(L"[1][26]"), loaded.end());
    ASSERT_NE(firstLoad(L"[1][29]"), loaded.end());
    EXPECT_LT(firstLoad(L"[1][26]"), firstLoad(L"[1][29]")) << "the note first";
    EXPECT_FALSE(detail->isBusy());
    // The one contact added in SetUp, Ada Lovelace.
    EXPECT_EQ(detail->pageOfType(DT_Contact)->model()->checkableCount(), 1);

    show(DT_Music);
    counts.clear();
    detail->refreshCategory(category(DT_Music), true);
    bool songCount = false;
    // A refresh may send counts for several categories, so one matching signal is enough: the
    // songs' category id with 3, even though the playlists were refreshed.
    for (const QList<QVariant>& signal : counts)
        songCount |= signal.at(0).value<CKvID>() == category(DT_MusicAllSong) && signal.at(1).toInt() == 3;
    EXPECT_TRUE(songCount);
}

// Messages and voice mail are listed from the device's backup: until it is
// loaded their empty listing sends no count, only "no number" (-1); once
// loaded, their count.
TEST_F(CategoryDetailPageTest, BackupCategoriesSendNoCountUntilTheirBackupIsLoaded)
{
    for (const int type : {DT_Message, DT_VoiceMail}) {
        SCOPED_TRACE(type);
        QSignalSpy counts(detail, &CCategoryDetailPage::sigRefreshType);
        // Returns the counts sent since the last use and clears the spy, so each expectation
        // covers just the addItems call before it.
        const auto sentCounts = [&] {
            QVector<int> sent;
            for (const QList<QVariant>& signal : counts)
                sent.append(signal.at(1).toInt());
            counts.clear();
            return sent;
        };
        // The same empty list is added twice, and only the loaded flag differs: -1 while it is
        // off, 0 once it is on.
        setCategoryLoaded(category(type), false);
        detail->addItems(category(type), {});
        EXPECT_EQ(sentCounts(), QVector<int>{-1});
        setCategoryLoaded(category(type), true);
        detail->addItems(category(type), {});
        EXPECT_EQ(sentCounts(), QVector<int>{0});
        // The flag is set through a free function and not on the page, so it is put back to
        // unloaded when the type is done.
        setCategoryLoaded(category(type), false);
    }
}

TEST_F(CategoryDetailPageTest, DeleteAsksFirstAndRereadsTheDeviceFactsAfterwards)
{
    CDetailPage* page = show(DT_Photo);
    testsupport::PopupAnswerer answerer;

    // Nothing checked: no question, nothing deleted, no refresh.
    devbridgetest::clearCalls();
    // Queued before the press, because the message is open and answered inside it. The answerer
    // counts across the whole test, so later steps expect 2 and 3.
    answerer.answerNext(PopupAnswer::press(QStringLiteral("OK")));
    press(page, TBO_DELETE);
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_EQ(answerer.seen()[0].text, QStringLiteral("No item selected!"));
    EXPECT_TRUE(env.harness.calls("DevBridge_DeleteItems").empty());
    // The action is recorded even though nothing was checked and nothing deleted.
    EXPECT_TRUE(env.usageActions().last().contains(QStringLiteral("delete")));

    // Refused: nothing changes.
    check(page, {photos[0], photos[1]}, DT_Photo);
    answerer.answerNext(PopupAnswer::press(QStringLiteral("No")));
    press(page, TBO_DELETE);
    ASSERT_EQ(answerer.count(), 2);
    EXPECT_EQ(answerer.seen()[1].text, QStringLiteral("Are you sure you want to delete the selected item(s)?"));
    EXPECT_TRUE(answerer.seen()[1].buttons.contains(QStringLiteral("Yes")));
    EXPECT_TRUE(answerer.seen()[1].buttons.contains(QStringLiteral("No")));
    EXPECT_TRUE(env.harness.calls("DevBridge_DeleteItems").empty());
    EXPECT_TRUE(std::filesystem::exists(photoFile(0)));

    // Confirmed: the two photos leave the device, the page lists one, the facts are read again.
    const int readsBefore = factReads();
    answerer.answerNext(PopupAnswer::press(QStringLiteral("Yes")));
    press(page, TBO_DELETE);
    // The row count alone is not enough: the list may already be short while the page is still
    // busy with the rest of the work.
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->model()->rowCount() == 1 && !detail->isBusy(); }));
    EXPECT_EQ(env.harness.calls("DevBridge_DeleteItems").size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(photoFile(0)));
    EXPECT_FALSE(std::filesystem::exists(photoFile(1)));
    EXPECT_TRUE(std::filesystem::exists(photoFile(2)));
    EXPECT_GT(factReads(), readsBefore);
    EXPECT_TRUE(detail->isEnabled());

    // A page asking to delete one item: no question.
    emit page->sigDetailOperate(TBO_DELETE, makeId({Device, DT_Photo, photos[2]}));
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->model()->rowCount() == 0 && !detail->isBusy(); }));
    EXPECT_EQ(answerer.count(), 3);
    EXPECT_FALSE(std::filesystem::exists(photoFile(2)));
}

TEST_F(CategoryDetailPageTest, NewAlbumAndNewPlaylistReachTheDevice)
{
    CDetailPage* albums = show(DT_Album);
    const int albumsBefore = albums->model()->rowCount();
    emit albums->sigCreateNewNameItem(category(DT_Album), QStringLiteral("Holidays"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return albums->model()->rowCount() == albumsBefore + 1; }));
    EXPECT_FALSE(detail->isBusy());
    // Read from the phone's own folder, so the album is known to have reached the device and not
    // just the page's model.
    EXPECT_NE(fileText(phone->categoryFolder(DT_Album) / "items.tsv").find("Holidays"), std::string::npos);

    // The playlist page's Add Playlist asks for a name and creates the playlist.
    CDetailPage* music = show(DT_Music);
    testsupport::PopupAnswerer answerer;
    // Runs while the dialog is open. findChild takes the first match, so the name goes into the
    // first line edit and the click onto the first CSyncButton.
    answerer.answerNext(PopupAnswer::run([](QWidget* popup) {
        auto* name = popup->findChild<CLineEdit*>();
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("Evening"));
        QTest::mouseClick(popup->findChild<CSyncButton*>(), Qt::LeftButton);
    }));
    auto* playlists = qobject_cast<CPlayListDetailPage*>(music);
    ASSERT_NE(playlists, nullptr);
    QTest::mouseClick(playlists->rightPage()->addButton(), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return answerer.count() == 1 && !detail->isBusy(); }));
    EXPECT_EQ(answerer.seen()[0].className, QStringLiteral("CreatePlaylistDialog"));
    EXPECT_NE(fileText(phone->categoryFolder(DT_Music) / "items.tsv").find("Evening"), std::string::npos);
}

TEST_F(CategoryDetailPageTest, AddToPlaylistTakesTheCheckedSongsOrSaysNothingIsSelected)
{
    auto* music = qobject_cast<CPlayListDetailPage*>(show(DT_Music));
    ASSERT_NE(music, nullptr);
    testsupport::PopupAnswerer answerer;
    devbridgetest::clearCalls();

    answerer.answerNext(PopupAnswer::press(QStringLiteral("OK")));
    // The playlist is passed as an id of its key alone, while the songs come from the checked
    // rows; with none checked, no device call is made.
    detail->onToolBarOperate(TBO_PLAYLIST, CKvID(playlist));
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_EQ(answerer.seen()[0].text, QStringLiteral("No item selected!"));
    EXPECT_TRUE(env.harness.calls("DevBridge_AddToContainer").empty());
    EXPECT_FALSE(detail->isBusy());

    // Checks rows 0 and 2, taking the ids from the model. It first waits for all three songs, as a
    // successful add lists the page again and the earlier checks are lost.
    const auto checkTwoSongs = [&] {
        ASSERT_TRUE(testsupport::waitUntil([&] { return music->model() && music->model()->rowCount() == 3; }));
        for (int row : {0, 2})
            music->model()->setCheckState(music->model()->index(row, 0).data(ItemIdRole).value<CKvID>(), 2, true);
    };
    checkTwoSongs();
    detail->onToolBarOperate(TBO_PLAYLIST, CKvID(playlist));
    ASSERT_EQ(env.harness.calls("DevBridge_AddToContainer").size(), 1u);
    // Still 1: a successful add shows no message.
    EXPECT_EQ(answerer.count(), 1);

    // The playlists were listed again; the songs are chosen anew.
    checkTwoSongs();
    // Only the container call is made to fail, so the page gets as far as the device with valid
    // songs, and its message and the end of the busy state can be checked.
    devbridgetest::failCalls({"DevBridge_AddToContainer"}, 0x330001);
    answerer.answerNext(PopupAnswer::press(QStringLiteral("OK")));
    detail->onToolBarOperate(TBO_PLAYLIST, CKvID(playlist));
    ASSERT_EQ(answerer.count(), 2);
    EXPECT_EQ(answerer.seen()[1].text, QStringLiteral("Failed to add music to playlist."));
    EXPECT_FALSE(detail->isBusy());
}

// The windows get what they work on; the page is busy (silently) while one
// runs, and a window that was not accepted leaves its result on the page's
// tip bar, whose links still reach the result page.
TEST_F(CategoryDetailPageTest, TransferWindowsGetTheirItemsAndLeaveTheirResultOnTheTipBar)
{
    CDetailPage* page = show(DT_Photo);
    check(page, {photos[1]}, DT_Photo);
    transfertest::ScriptedFileDialogs dialogs;
    const QString exportFolder = QDir::temp().filePath(QStringLiteral("exports"));
    ASSERT_TRUE(QDir().mkpath(exportFolder));
    dialogs.folderAnswers.push_back(exportFolder);
    std::list<CKvID> handed;
    bool busyWhileOpen = false;
    // press() doesn't return while the export window runs, so a timer looks at the window from
    // inside its event loop.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* window = detail->findChild<CTransExportToPCWin*>(); window && window->isVisible() && handed.empty()) {
            // Copied out, because the window is finished by the time the expectations run. Once
            // handed is filled, later ticks do nothing.
            handed = window->source().ids;
            // Busy but still enabled is the silent kind of busy; a delete, by contrast, disables
            // the page and shows its overlay.
            busyWhileOpen = detail->isBusy() && detail->isEnabled();
        }
    });
    watch.start(5);
    press(page, TBO_DEVICE_TO_PC);
    watch.stop();
    EXPECT_EQ(handed, (std::list<CKvID>{makeId({Device, DT_Photo, photos[1]})}));
    EXPECT_TRUE(busyWhileOpen);
    EXPECT_FALSE(detail->isBusy());
    QStringList exported;
    // Searches subfolders too, so the check does not depend on where below the chosen folder the
    // file lands. Only photo1.jpg was checked, so only that name may appear.
    for (QDirIterator it(exportFolder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        exported << QFileInfo(it.next()).fileName();
    EXPECT_EQ(exported, QStringList{QStringLiteral("photo1.jpg")});
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->tipBar()->isVisible(); }));
    EXPECT_FALSE(page->tipBar()->mask() & CDetailPageTipBar::TransferCancelled);
    EXPECT_EQ(typeOfId(page->tipBar()->getID()), DT_Photo);
    // The size is in bytes: three 32-bit parts make 12. A plain category id would have 8.
    EXPECT_EQ(page->tipBar()->getID().size(), 3 * sizeof(int32_t)) << "device, type and the window's operation";
    auto* result = page->findChild<CTransRlt*>();
    ASSERT_NE(result, nullptr) << "the result page stays with the page";
    EXPECT_EQ(result->getID(), page->tipBar()->getID());

    // Import on the playlist page goes into the playlist shown.
    auto* music = qobject_cast<CPlayListDetailPage*>(show(DT_Music));
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(testsupport::waitUntil([&] { return music->model() && music->model()->rowCount() == 3; }));
    // The playlist "Road" (below "All songs") chosen.
    PlaylistView* list = music->rightPage()->playlistView();
    // Row 0 is "All songs" and row 1 is "Road"; the press makes "Road" the playlist the import has
    // to go into.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    const CKvID shownPlaylist = music->currentPlaylistId();
    EXPECT_EQ(shownPlaylist, makeId({Device, DT_Music, playlist}));
    const QString song = QDir::temp().filePath(QStringLiteral("tune.mp3"));
    QFile file(song);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("ID3");
    file.close();
    dialogs.fileAnswers.push_back({song});
    CKvID target;
    // Removes the export handler, so that the same timer serves only the import window from here
    // on.
    QObject::disconnect(&watch, nullptr, nullptr, nullptr);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* window = detail->findChild<CTransImportToDevice*>();
            window && window->isVisible() && target.isNull()) {
            // The destination is read before reject(), which closes the window and lets press()
            // return. Nothing is imported; the test is about the target alone.
            target = window->destination().ids.front();
            window->reject();
        }
    });
    watch.start(5);
    press(music, TBO_PC_TO_DEVICE);
    watch.stop();
    EXPECT_EQ(target, shownPlaylist);
    EXPECT_FALSE(detail->isBusy());
}

TEST_F(CategoryDetailPageTest, UnpluggedDuringADeleteTheBusyStateEnds)
{
    CDetailPage* page = show(DT_Photo);
    check(page, {photos[0]}, DT_Photo);
    // The first question gets the queued Yes; OK is the standing answer for a message that may
    // follow when the device is gone.
    testsupport::PopupAnswerer answerer(PopupAnswer::press(QStringLiteral("OK")));
    answerer.answerNext(PopupAnswer::press(QStringLiteral("Yes")));
    bool busyDuring = false;
    bool overlayDuring = false;
    onceDeleteIsHeld([&] {
        // The state is taken before the phone is unplugged. Both flags start as false, so the
        // expectations after the call also prove that this ran.
        busyDuring = detail->isBusy() && !detail->isEnabled();
        overlayDuring = detail->busyOverlay()->isVisible();
        phone->setConnected(false);
        env.harness.step();
    });
    // -1 names no single item, so the checked photos are deleted after the question. The call
    // returns only when the delete has ended, here through the unplugging.
    detail->onToolBarOperate(TBO_DELETE, CKvID(-1));
    EXPECT_TRUE(busyDuring);
    EXPECT_TRUE(overlayDuring);
    EXPECT_FALSE(detail->isBusy());
    EXPECT_TRUE(detail->isEnabled());
    EXPECT_FALSE(detail->busyOverlay()->isVisible());
    EXPECT_EQ(page->model()->rowCount(), 0) << "the removed device's items are gone";
}

// The device leaves before anything arrived while the page stays open: the
// window closes, and the result goes with the device's page, shown over the
// main window instead, where it counts nothing as arrived.
TEST_F(CategoryDetailPageTest, UnpluggedWhileATransferWindowCopiesTheWindowCloses)
{
    CDetailPage* page = show(DT_Photo);
    check(page, {photos[0]}, DT_Photo);
    struct Away
    {
        // -1 means that no result was shown yet. It can't be 0, since 0 is the count the test
        // expects from the popup.
        int counted = -1;
        QString files;
        bool arrivedNamed = false;
    } away;
    testsupport::PopupAnswerer answerer(PopupAnswer::run([&away](QWidget* popup) {
        // The values are copied while the popup exists; the escape below then closes it, as it
        // does with other popups.
        if (auto* result = qobject_cast<CTransferResultPopup*>(popup))
            away = {result->totalCount(), result->filesLabel()->text(), result->arrivedLabel() != nullptr};
        PopupAnswer::escape().apply(popup);
    }));
    transfertest::ScriptedFileDialogs dialogs;
    dialogs.folderAnswers.push_back(QDir::tempPath());
    // Keeps the export waiting in the device library, so that the unplugging happens while the
    // window copies and before a file has arrived.
    devbridgetest::holdCalls({"DevBridge_ExportItems"});
    QPointer<CTransforWizard> open;
    bool found = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // found keeps later ticks from unplugging again, as the timer runs on until press() has
        // returned.
        if (found || devbridgetest::heldCalls("DevBridge_ExportItems") != 1)
            return;
        // A QPointer turns null when the window is destroyed, so after press() it tells whether
        // the window is gone, where a plain pointer would dangle.
        open = detail->findChild<CTransExportToPCWin*>();
        found = open;
        phone->setConnected(false);
        env.harness.step();
    });
    watch.start(10);
    press(page, TBO_DEVICE_TO_PC);
    watch.stop();
    EXPECT_TRUE(found) << "the window copied";
    EXPECT_FALSE(open) << "and went";
    EXPECT_FALSE(detail->isBusy());
    EXPECT_TRUE(detail->isEnabled());
    EXPECT_EQ(page->findChild<CTransRlt*>(), nullptr) << "the result stayed with the page";
    // The popup may come up only after press() has returned, so its values are waited for.
    ASSERT_TRUE(testsupport::waitUntil([&] { return away.counted >= 0; })) << "no result shown over the window";
    EXPECT_EQ(away.counted, 0);
    EXPECT_TRUE(away.files.contains(QStringLiteral("<b>0</b>"))) << away.files.toStdString();
    EXPECT_FALSE(away.arrivedNamed) << "it says some files arrived";
}

TEST_F(CategoryDetailPageTest, DestroyedDuringADeleteItWaitsOnlyForTheDeviceCall)
{
    CDetailPage* page = show(DT_Photo);
    check(page, {photos[0]}, DT_Photo);
    testsupport::PopupAnswerer answerer;
    answerer.answerNext(PopupAnswer::press(QStringLiteral("Yes")));
    bool releasedBeforeGone = false;
    bool destroyed = false;
    onceDeleteIsHeld([&] {
        // The release has to come from a timer: the delete below blocks until the held call ends,
        // so code after it could not release anything. 200 ms leaves time for the destructor to be
        // waiting by then.
        QTimer::singleShot(200, [&] {
            // destroyed is set only after the delete returns, so true here means that the release
            // came while the destructor was still waiting.
            releasedBeforeGone = !destroyed;
            devbridgetest::releaseCalls("DevBridge_DeleteItems");
        });
        // The page goes while its own delete waits on the stack below.
        delete categories;
        destroyed = true;
    });
    QPointer<CCategoryDetailPage> watched(detail);
    // The object this is called on is gone when the call returns. From here on neither detail nor
    // page may be used.
    detail->onToolBarOperate(TBO_DELETE, CKvID(-1));
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(watched);
    EXPECT_TRUE(releasedBeforeGone) << "the destructor waited for the device call";
    // The delete had already reached the device library, so it is still carried out once released,
    // although the page has gone.
    EXPECT_FALSE(std::filesystem::exists(photoFile(0)));
}

// The device page may go while a question of the page waits on its stack:
// the question closes, nothing is deleted, nothing of the page is touched.
TEST_F(CategoryDetailPageTest, DestroyedWhileItsQuestionIsOpenNothingIsDeleted)
{
    CDetailPage* page = show(DT_Photo);
    check(page, {photos[0]}, DT_Photo);
    testsupport::PopupAnswerer answerer;
    bool asked = false;
    // Runs inside the question's event loop, with the page's delete handler below it on the stack;
    // returning from here unwinds into a page that no longer exists.
    answerer.answerNext(PopupAnswer::run([&](QWidget*) {
        asked = true;
        delete categories;
    }));
    QPointer<CCategoryDetailPage> watched(detail);
    detail->onToolBarOperate(TBO_DELETE, CKvID(-1));
    EXPECT_TRUE(asked);
    EXPECT_FALSE(watched);
    // Unlike a delete already handed to the device library, one still waiting for its answer must
    // not make the call at all.
    EXPECT_TRUE(env.harness.calls("DevBridge_DeleteItems").empty());
    EXPECT_TRUE(std::filesystem::exists(photoFile(0)));
}

} // namespace
