// The category grid: the first load of every category over a folder device,
// hit areas made by painting, clicks on loaded and unloaded types, devices
// below iOS 8 and the fading spinner.

#include "CategoryTypeBtn.h"
#include "CategoryTypePage.h"
#include "CoreMetaTypes.h"
#include "DataCategory.h"
#include "DevCategory.h"
#include "DevicePageEnv.h"
#include "TipBar.h"

#include "support/QtWait.h"

#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

CKvID typeId(int dev, int type)
{
    return CKvID(dev) + CKvID(type);
}

// Hovers the button and paints it, which lays out its hit areas.
void hoverAndPaint(CCategoryTypeBtn* button)
{
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(button, &enter);
    button->grab();
}

void deliver(CCategoryTypePage* grid, int dev, int type, int items = 0)
{
    QVector<CKvID> ids;
    for (int i = 0; i < items; ++i)
        ids.append(typeId(dev, type) + CKvID(i + 1));
    ASSERT_TRUE(QMetaObject::invokeMethod(grid, "onInitFinished", Q_ARG(CKvID, typeId(dev, type)),
                                          Q_ARG(QVector<CKvID>, ids)));
}

// A category page in a main window, for clicks without a device.
struct GridFixture
{
    GridFixture()
    {
        registerCoreMetaTypes();
        page = new CCategoryPage(1, &window);
        (new QVBoxLayout(&window))->addWidget(page);
        window.resize(1100, 800);
        grid = page->grid();
        // Laid out and shown, without the load starting.
        CCategoryTypePage::initDelayMs = 24 * 3600 * 1000;
        window.show();
    }
    DevicePageEnv env;
    CMainWin window;
    CCategoryPage* page;
    CCategoryTypePage* grid;
};

TEST(CategoryGrid, FirstShowLoadsEveryCategoryOfTheDevice)
{
    DevicePageEnv env;
    testsupport::FixtureDevice& device = env.addDevice(1, "Anna");
    for (int i = 0; i < 5; ++i)
        device.addMedia(DT_Photo, "photo" + std::to_string(i) + ".jpg", "jpeg");
    for (int i = 0; i < 3; ++i)
        device.addMedia(DT_MusicAllSong, "song" + std::to_string(i) + ".mp3", "mp3");
    device.addContact("Ada", "Lovelace");
    env.start();
    env.setReady(1, true);
    CCategoryTypePage::initDelayMs = 0;
    CMainWin window;
    auto* page = new CCategoryPage(1, &window);
    window.resize(1100, 800);
    window.show();

    const QList<int> categories{CT_Audio, CT_Picture, CT_Video, CT_Contact, CT_Message, CT_App, CT_Podcast,
                                CT_MoreDisplay};
    ASSERT_TRUE(testsupport::waitUntil([&] {
        for (int category : categories) {
            if (!page->grid()->pendingTypes(category).isEmpty())
                return false;
        }
        return true;
    }));
    for (int category : categories) {
        CCategoryTypeBtn* button = page->grid()->button(category);
        EXPECT_TRUE(button->isIdle()) << category;
        EXPECT_GE(button->animationFrame(), 0) << category;
    }
    CCategoryDetailPage* detail = page->detailPage();
    EXPECT_EQ(detail->itemsOf(typeId(1, DT_Photo)).size(), 5);
    EXPECT_EQ(detail->itemsOf(typeId(1, DT_MusicAllSong)).size(), 3);
    EXPECT_EQ(detail->itemsOf(typeId(1, DT_Movies)).size(), 0);
    EXPECT_TRUE(page->grid()->button(CT_Audio)->isLoaded(DT_Music));
    // The device was opened for the load.
    EXPECT_FALSE(env.harness.calls("DevBridge_OpenDevice").empty());

    // The spinner fades out over seven frames once everything has loaded.
    CCategoryTypeBtn* audio = page->grid()->button(CT_Audio);
    ASSERT_TRUE(testsupport::waitUntil([&] { return audio->animationFrame() == 7; }));
    EXPECT_EQ(audio->veilAlpha(), 0);
}

// The main window stops all its tasks when any device leaves; the grid of a
// device that stays ready loads again.
TEST(CategoryGrid, LoadStoppedByItsOwnerStartsAgain)
{
    DevicePageEnv env;
    testsupport::FixtureDevice& device = env.addDevice(1, "Anna");
    device.addMedia(DT_Photo, "photo.jpg", "jpeg");
    // The device opens only after a number of tries, so the load is still waiting when stopped.
    device.set("State", "Trust", "pending").set("State", "TrustAfterPolls", "8");
    env.start();
    env.setReady(1, true);
    devbridgetest::clearCalls();
    CCategoryTypePage::initDelayMs = 0;
    CMainWin window;
    auto* page = new CCategoryPage(1, &window);
    bool stopped = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!stopped && env.harness.calls("DevBridge_OpenDevice").size() >= 3) {
            stopped = true;
            window.stopTasks();
        }
    });
    poll.start(5);
    window.show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->grid()->pendingTypes(CT_Picture).isEmpty(); }));
    EXPECT_TRUE(stopped);
    EXPECT_EQ(page->detailPage()->itemsOf(typeId(1, DT_Photo)).size(), 1);
    // Both loads ended with a cancel: the stopped one and the one that finished.
    EXPECT_GE(env.harness.calls("DevBridge_Cancel").size(), 2u);
}

TEST(CategoryGrid, LoadOfDeviceThatLeftEndsWithSpinnersRunning)
{
    DevicePageEnv env;
    env.addDevice(1, "Anna");
    env.start();
    CCategoryTypePage::initDelayMs = 0;
    CMainWin window;
    auto* page = new CCategoryPage(1, &window);
    window.show();
    // Not ready: the load gives up and nothing is marked.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !env.harness.calls("DevBridge_Cancel").empty(); }));
    EXPECT_FALSE(page->grid()->button(CT_Picture)->isIdle());
    EXPECT_EQ(page->grid()->button(CT_Picture)->animationFrame(), -1);
}

TEST(CategoryGrid, ResultsMarkTypesAndMoreTypesGoToMore)
{
    GridFixture f;
    deliver(f.grid, 1, DT_Photo, 2);
    EXPECT_EQ(f.grid->pendingTypes(CT_Picture), QVector<int>{DT_Album});
    EXPECT_TRUE(f.grid->button(CT_Picture)->isIdle());
    EXPECT_EQ(f.grid->button(CT_Picture)->animationFrame(), -1);
    deliver(f.grid, 1, DT_Album);
    EXPECT_EQ(f.grid->button(CT_Picture)->animationFrame(), 0);

    deliver(f.grid, 1, DT_Note);
    EXPECT_EQ(f.grid->pendingTypes(CT_MoreDisplay), (QVector<int>{DT_Book, DT_VoiceMail}));
    EXPECT_TRUE(f.grid->pendingTypes(42).isEmpty());
    // Type 0 belongs to Audio without being one of its pending types.
    deliver(f.grid, 1, DT_MusicAllSong, 3);
    EXPECT_EQ(f.grid->pendingTypes(CT_Audio).size(), 4);
    EXPECT_TRUE(f.grid->button(CT_Audio)->isIdle());
    EXPECT_EQ(f.page->detailPage()->itemsOf(typeId(1, DT_Photo)).size(), 2);
    EXPECT_EQ(f.page->detailPage()->itemsOf(typeId(1, DT_MusicAllSong)).size(), 3);
}

TEST(CategoryGrid, HitAreasComeFromPaintingAndOnlyLoadedTypesOpen)
{
    GridFixture f;
    CCategoryTypeBtn* audio = f.grid->button(CT_Audio);
    deliver(f.grid, 1, DT_Music);
    hoverAndPaint(audio);
    const QMap<int, QRect> areas = audio->hitAreas();
    ASSERT_EQ(areas.keys(), (QList<int>{DT_Ringtone, DT_AudioBook, DT_Music, DT_VoiceMemo}));
    for (const QRect& area : areas)
        EXPECT_TRUE(!area.isEmpty() && audio->rect().contains(area));
    EXPECT_FALSE(areas[DT_Music].intersects(areas[DT_VoiceMemo]));

    // Not loaded yet: nothing opens, nothing is recorded.
    QTest::mouseClick(audio, Qt::LeftButton, {}, areas[DT_Ringtone].center());
    EXPECT_EQ(f.page->currentIndex(), 0);
    // Between the pictures: nothing.
    const QPoint between = (areas[DT_Music].topRight() + areas[DT_VoiceMemo].topLeft()) / 2;
    ASSERT_TRUE(std::none_of(areas.begin(), areas.end(), [&](const QRect& r) { return r.contains(between); }));
    QTest::mouseClick(audio, Qt::LeftButton, {}, between);
    EXPECT_EQ(f.page->currentIndex(), 0);
    EXPECT_TRUE(f.env.usageActions().isEmpty());

    QTest::mouseClick(audio, Qt::LeftButton, {}, areas[DT_Music].center());
    EXPECT_EQ(f.page->currentIndex(), 1);
    EXPECT_EQ(f.page->detailPage()->getID(), typeId(1, DT_Music));
    EXPECT_EQ(f.page->detailPage()->shownType(), DT_Music);
    EXPECT_EQ(f.env.usageActions(), QStringList{QStringLiteral("my_device_primary/select_file_type/11/1")});
    std::wstring category;
    qint64 value = 0;
    f.page->usageContext(category, value);
    EXPECT_EQ(category, L"my_device_secondary");
    EXPECT_EQ(value, 11);

    // Back to the grid.
    f.page->detailPage()->returnBack(false);
    EXPECT_EQ(f.page->currentIndex(), 0);
}

TEST(CategoryGrid, MoreButtonOpensBooksFromAnywhereOnceLoaded)
{
    GridFixture f;
    CCategoryTypeBtn* more = f.grid->button(CT_MoreDisplay);
    hoverAndPaint(more);
    EXPECT_TRUE(more->hitAreas().isEmpty());
    deliver(f.grid, 1, DT_VoiceMail);
    hoverAndPaint(more);
    ASSERT_EQ(more->hitAreas().value(DT_Book), more->rect());
    // Every click opens books, which have not loaded yet.
    QTest::mouseClick(more, Qt::LeftButton, {}, QPoint(5, more->height() - 5));
    EXPECT_EQ(f.page->currentIndex(), 0);
    deliver(f.grid, 1, DT_Book);
    QTest::mouseClick(more, Qt::LeftButton, {}, QPoint(5, more->height() - 5));
    EXPECT_EQ(f.page->currentIndex(), 1);
    EXPECT_EQ(f.page->detailPage()->shownType(), DT_Book);
    EXPECT_EQ(f.env.usageActions(), QStringList{QStringLiteral("my_device_primary/select_file_type/8/1")});
}

TEST(CategoryGrid, SingleTypeButtonIsOneHitArea)
{
    GridFixture f;
    CCategoryTypeBtn* contacts = f.grid->button(CT_Contact);
    deliver(f.grid, 1, DT_Contact);
    // Clickable once the spinner has faded out.
    for (int i = 0; i < 7; ++i)
        QMetaObject::invokeMethod(contacts, "onFrameChanged", Q_ARG(int, i));
    hoverAndPaint(contacts);
    EXPECT_EQ(contacts->hitAreas().value(DT_Contact), contacts->rect());
    QTest::mouseClick(contacts, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(f.env.usageActions(), QStringList{QStringLiteral("my_device_primary/select_file_type/4/1")});
}

TEST(CategoryGrid, DeviceBelowIosEightGetsInertGridAndTip)
{
    GridFixture f;
    f.page->setSupported(false);
    EXPECT_FALSE(f.grid->tipBar()->isHidden());
    EXPECT_EQ(f.grid->tipBar()->tipText(), QStringLiteral("Support iOS 8.0 and higher version only"));
    deliver(f.grid, 1, DT_Photo, 1);
    EXPECT_EQ(f.grid->pendingTypes(CT_Picture).size(), 2);
    EXPECT_FALSE(f.grid->button(CT_Picture)->isLoaded(DT_Photo));
    EXPECT_TRUE(f.page->detailPage()->itemsOf(typeId(1, DT_Photo)).isEmpty());

    f.page->setSupported(true);
    EXPECT_TRUE(f.grid->tipBar()->isHidden());
}

TEST(CategoryGrid, NewPageBecomesCurrentOnlyForTheSelectedDevice)
{
    PlaceholderRes res;
    CDevCategory category;
    int selected = 2;
    QObject::connect(&category, &CDevCategory::sigGetCurDev, [&](int& dev) { dev = selected; });
    category.addDevice(1);
    category.addDevice(2);
    category.addDevice(3);
    ASSERT_EQ(category.count(), 3);
    EXPECT_EQ(qobject_cast<CCategoryPage*>(category.currentWidget())->getID().toInt(), 2);
}

} // namespace
