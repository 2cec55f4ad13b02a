// The content view as a person uses it: the program opened by main's
// start-up with the build's style sheet, images and catalogues over the demo
// device of ./build.sh run; clicks on the grid open categories, the tool
// bars switch views and types, delete photos, and create an album and a
// playlist, and the device folder changes. Pictures of the photo grid, the
// song list and the contacts are saved. Offscreen in English and German,
// and on Xvfb with the xcb platform.

#include "ShownProgram.h"

#include "content/DetailPage.h"
#include "content/DetailPageBars.h"
#include "content/IconView.h"
#include "content/ItemListView.h"
#include "content/ItemModel.h"
#include "content/ItemRoles.h"
#include "content/ItemToolBar.h"
#include "content/PlayListDetailPage.h"
#include "content/PlaylistRightPage.h"
#include "content/SongDetailPage.h"
#include "content/ToolBarOp.h"
#include "core/controller/DataCategory.h"
#include "device/CategoryTypeBtn.h"
#include "device/CategoryTypePage.h"
#include "device/DevCategory.h"
#include "widgets/IconButton.h"
#include "widgets/TipBar.h"
#include "widgets/Edits.h"
#include "widgets/SyncButton.h"

#include "transfer/TransPages.h"
#include "transfer/TransforWizard.h"
#include "core/controller/UIController.h"

#include "DevBridgeTestControl.h"

#include "support/DeviceFixture.h"
#include "support/MenuAnswer.h"
#include "support/PopupAnswerer.h"
#include "support/QtWait.h"
#include "support/StepScript.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using looktest::ShownProgram;
using testsupport::PopupAnswer;

namespace {

std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The items a category's table lists (lines that are neither comments nor the header).
int itemsListed(const std::filesystem::path& table)
{
    std::istringstream lines(fileText(table));
    int items = -1; // the header
    for (std::string line; std::getline(lines, line);)
        items += !line.empty() && line[0] != '#' ? 1 : 0;
    return items;
}

class CategoryDetailLook : public ::testing::TestWithParam<int>
{
protected:
    static void openFromGrid(CCategoryPage* categories, int tile, int type)
    {
        looktest::openFromGrid(categories, tile, type);
    }

    static void press(CDetailPage* page, int code)
    {
        CIconButton* button = page->toolBar()->button(code);
        ASSERT_NE(button, nullptr) << code;
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << code;
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    static bool idle(CCategoryDetailPage* detail) { return !detail->isBusy() && detail->isEnabled(); }

    static void settle()
    {
        QTest::qWait(400); // thumbnails
        QCoreApplication::processEvents();
    }

    // Every item of the page checked, as its "select all" box does.
    static int checkAll(CDetailPage* page)
    {
        QVector<CKvID> ids;
        for (int row = 0; row < page->model()->rowCount(); ++row) {
            const CKvID id = page->model()->index(row, 0).data(ItemIdRole).value<CKvID>();
            if (id.size() > 8)
                ids << id;
        }
        page->model()->setCheckStates(ids, 2);
        return ids.size();
    }

    static int listed(CCategoryPage* categories, int type)
    {
        CDetailPage* page = categories->detailPage()->pageOfType(type);
        return page && page->model() ? page->model()->checkableCount() : -1;
    }
};

int filesOf(const std::filesystem::path& device, int type)
{
    const std::filesystem::path folder = device / testsupport::DeviceFixture::typeFolder(type) / "files";
    int files = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        files += entry.is_regular_file() && entry.path().filename().string().front() != '.';
    return files;
}

TEST_P(CategoryDetailLook, OpenSwitchDeleteAndCreateOnTheDemoDevice)
{
    ShownProgram program(GetParam());
    const std::filesystem::path device = program.addDemoDevice();
    program.open();
    ASSERT_TRUE(program.waitForDevice());
    CCategoryPage* categories = program.showGrid();
    ASSERT_NE(categories, nullptr);
    CCategoryDetailPage* detail = categories->detailPage();

    // The photos as thumbnails.
    openFromGrid(categories, CT_Picture, DT_Photo);
    ASSERT_EQ(categories->currentIndex(), 1);
    ASSERT_EQ(detail->shownType(), DT_Photo);
    CDetailPage* photos = detail->currentPage();
    ASSERT_TRUE(testsupport::waitUntil([&] { return photos->iconView() && photos->iconView()->isVisible(); }));
    const int photoCount = photos->model()->rowCount();
    ASSERT_GE(photoCount, 2);
    settle();
    program.save(program.picture(), QStringLiteral("category-photos"));

    // Two photos chosen and deleted, after the question.
    const std::filesystem::path photoTable = device / testsupport::DeviceFixture::typeFolder(DT_Photo) / "items.tsv";
    const int listedBefore = itemsListed(photoTable);
    for (int row = 0; row < 2; ++row)
        photos->model()->setCheckState(photos->model()->index(row, 0).data(ItemIdRole).value<CKvID>(), 2, true);
    testsupport::PopupAnswerer answerer(PopupAnswer::press(QStringLiteral("OK")));
    answerer.answerNext(PopupAnswer::press(QObject::tr("Yes")));
    press(photos, TBO_DELETE);
    ASSERT_TRUE(testsupport::waitUntil([&] { return idle(detail) && photos->model()->rowCount() == photoCount - 2; }));
    EXPECT_EQ(answerer.seen().at(0).text, QObject::tr("Are you sure you want to delete the selected item(s)?"));
    EXPECT_EQ(itemsListed(photoTable), listedBefore - 2);

    // Back to the grid, then the albums: a new one named in the grid.
    press(photos, TBO_HOME);
    ASSERT_EQ(categories->currentIndex(), 0);
    openFromGrid(categories, CT_Picture, DT_Album);
    ASSERT_EQ(detail->shownType(), DT_Album);
    CDetailPage* albums = detail->currentPage();
    ASSERT_TRUE(testsupport::waitUntil([&] { return idle(detail) && albums->model()->rowCount() > 0; }));
    const int albumCount = albums->model()->rowCount();
    press(albums, TBO_ADD);
    CLineEdit* name = nullptr;
    ASSERT_TRUE(testsupport::waitUntil([&] { return (name = albums->iconView()->findChild<CLineEdit*>()) != nullptr; }));
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Harbour"));
    QTest::keyClick(name, Qt::Key_Return);
    const std::filesystem::path albumTable = device / testsupport::DeviceFixture::typeFolder(DT_Album) / "items.tsv";
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return fileText(albumTable).find("Harbour") != std::string::npos; }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return idle(detail) && albums->model()->rowCount() == albumCount + 1; }));

    // Switching to the music from the tool bar's category choice; a new playlist.
    emit albums->toolBar()->sigSwitchType(CT_Audio);
    ASSERT_EQ(detail->shownType(), DT_Music);
    CDetailPage* music = detail->currentPage();
    answerer.answerNext(PopupAnswer::run([](QWidget* popup) {
        auto* edit = popup->findChild<CLineEdit*>();
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, QStringLiteral("Evening"));
        QTest::mouseClick(popup->findChild<CSyncButton*>(), Qt::LeftButton);
    }));
    auto* playlists = qobject_cast<CPlayListDetailPage*>(music);
    ASSERT_NE(playlists, nullptr);
    QTest::mouseClick(playlists->rightPage()->addButton(), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return idle(detail) && answerer.count() == 2; }));
    EXPECT_NE(fileText(device / testsupport::DeviceFixture::typeFolder(DT_Music) / "items.tsv").find("Evening"), std::string::npos);

    // The songs as a list.
    press(music, TBO_VIEW_LIST);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        CDetailPage* songs = playlists->rightPage()->currentSongPage();
        return songs && songs->listView() && songs->listView()->isVisible() && songs->model()->rowCount() > 0;
    }));
    settle();
    program.save(program.picture(), QStringLiteral("category-music-list"));

    // The contacts.
    press(music, TBO_HOME);
    openFromGrid(categories, CT_Contact, DT_Contact);
    ASSERT_EQ(detail->shownType(), DT_Contact);
    CDetailPage* contacts = detail->currentPage();
    ASSERT_TRUE(testsupport::waitUntil([&] { return contacts->model() && contacts->model()->rowCount() > 0; }));
    settle();
    program.save(program.picture(), QStringLiteral("category-contacts"));
    EXPECT_TRUE(detail->isEnabled());
    EXPECT_FALSE(detail->busyOverlay()->isVisible());
}

// Every photo to the other device, and the tablet taken away part-way (as
// its cable pulled): the transfer ends as a lost device, with the notice and
// no "completed" tip, nothing counts that the tablet does not hold once it is
// back, and the phone keeps every photo. A first copy before it shows that
// the tablet's pages list what arrived without a Refresh.
TEST_P(CategoryDetailLook, PhotosToTheOtherDeviceUntilItIsUnplugged)
{
    ShownProgram program(GetParam());
    const ShownProgram::DemoDevices devices = program.openWithDemoDevices();
    ASSERT_FALSE(devices.phone.empty());
    CCategoryPage* tablet = program.showGridOf(2);
    ASSERT_NE(tablet, nullptr);
    const int tabletPhotos = listed(tablet, DT_Photo);
    ASSERT_GT(tabletPhotos, 0);
    CCategoryPage* phone = program.showGridOf(1);
    ASSERT_NE(phone, nullptr);
    CCategoryDetailPage* detail = phone->detailPage();
    openFromGrid(phone, CT_Picture, DT_Photo);
    CDetailPage* photos = detail->currentPage();
    ASSERT_TRUE(testsupport::waitUntil([&] { return idle(detail) && photos->model()->rowCount() > 0; }));
    testsupport::PopupAnswerer answerer(PopupAnswer::press(QStringLiteral("OkButton")));
    answerer.passOver([](QWidget* window) { return qobject_cast<CTransforWizard*>(window) != nullptr; });

    // Two photos first: the tablet's photo page follows.
    for (int row = 0, checked = 0; checked < 2; ++row) {
        const CKvID id = photos->model()->index(row, 0).data(ItemIdRole).value<CKvID>();
        if (id.size() > 8) {
            photos->model()->setCheckState(id, 2, true);
            ++checked;
        }
    }
    const int onTablet = filesOf(devices.tablet, DT_Photo);
    {
        testsupport::MenuAnswer toTablet(QStringLiteral("Demo iPad"));
        QTest::mousePress(photos->toolBar()->button(TBO_DEVICE_TO_DEVICE), Qt::LeftButton);
        ASSERT_TRUE(testsupport::waitUntil([&] { return toTablet.answered(); }));
    }
    ASSERT_TRUE(testsupport::waitUntil([&] { return idle(detail) && filesOf(devices.tablet, DT_Photo) == onTablet + 2; }));
    EXPECT_TRUE(testsupport::waitUntil([&] { return listed(tablet, DT_Photo) == tabletPhotos + 2; }))
        << listed(tablet, DT_Photo);

    // The tip of that copy closed; then all of them, and the tablet goes after a few.
    ASSERT_TRUE(photos->tipBar()->isVisible() && photos->tipBar()->closeButton());
    QTest::mouseClick(photos->tipBar()->closeButton(), Qt::LeftButton);
    const int all = checkAll(photos);
    ASSERT_GT(all, 10);
    const std::filesystem::path away = program.devicesRoot().parent_path() / "unplugged iPad";
    // Held inside the sixth photo; taken away there.
    devbridgetest::pauseTransfersAfter(static_cast<int64_t>(std::filesystem::file_size(
                                           devices.phone / "Photos" / "files" / "IMG_0001.JPG"))
                                       * 5 + 1);
    answerer.answerNext(PopupAnswer::run([&](QWidget* notice) {
        program.save(program.picture(), QStringLiteral("category-unplugged-notice"));
        PopupAnswer::press(QStringLiteral("OkButton")).apply(notice);
    }));
    // From inside the window's loop: the tablet goes while the copy waits.
    testsupport::StepScript unplug({{[&] { return filesOf(devices.tablet, DT_Photo) >= onTablet + 2 + 4; },
                                     [&] {
                                         std::filesystem::rename(devices.tablet, away);
                                         devbridgetest::resumeTransfers();
                                     }}});
    {
        testsupport::MenuAnswer toTablet(QStringLiteral("Demo iPad"));
        QTest::mousePress(photos->toolBar()->button(TBO_DEVICE_TO_DEVICE), Qt::LeftButton);
        ASSERT_TRUE(testsupport::waitUntil([&] { return toTablet.answered(); }));
    }
    ASSERT_TRUE(testsupport::waitUntil([&] { return unplug.done() && idle(detail) && answerer.count() >= 1; }, 60000));

    ASSERT_GE(answerer.count(), 1);
    EXPECT_TRUE(answerer.seen().back().text.contains(QStringLiteral("Demo iPad"))) << answerer.seen().back().text.toStdString();
    const QList<CTransRlt*> results = photos->findChildren<CTransRlt*>();
    ASSERT_FALSE(results.isEmpty());
    EXPECT_EQ(results.last()->lostName(), QStringLiteral("Demo iPad"));
    EXPECT_FALSE(photos->tipBar()->isVisible()) << "no completed tip: " << photos->tipBar()->tipText().toStdString();
    program.save(program.picture(), QStringLiteral("category-unplugged-result"));

    std::filesystem::rename(away, devices.tablet);
    ASSERT_TRUE(testsupport::waitUntil([] { return CUIController::instance()->getDevList(-1).size() == 2; }));
    OperationResult result;
    DevBridge_GetResult(&result, results.last()->getID());
    int copied = 0;
    for (const auto& [type, count] : result.countPerType)
        copied += count;
    EXPECT_EQ(onTablet + 2 + copied, filesOf(devices.tablet, DT_Photo)) << "counted as copied is on the tablet";
    EXPECT_LT(copied, all);
    EXPECT_EQ(filesOf(devices.phone, DT_Photo), photos->model()->checkableCount()) << "the phone keeps its photos";
}

INSTANTIATE_TEST_SUITE_P(Languages, CategoryDetailLook, ::testing::Values(0, 2),
                         [](const auto& info) { return std::string(info.param == 0 ? "en" : "de"); });

} // namespace
