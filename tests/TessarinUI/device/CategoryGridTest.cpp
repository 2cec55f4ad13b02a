// The category grid: the first load of every category over a folder device,
// hit areas made by painting, clicks on loaded and unloaded types, devices
// below iOS 8 and the fading spinner.

#include "DevicePageEnv.h"
#include "core/controller/ContactGroups.h"
#include "core/controller/DataCategory.h"
#include "core/controller/LoadedCategories.h"
#include "core/tasks/CoreMetaTypes.h"
#include "device/CategoryTypeBtn.h"
#include "device/CategoryTypePage.h"
#include "device/DevCategory.h"
#include "widgets/TipBar.h"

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
    ASSERT_TRUE(
        QMetaObject::invokeMethod(grid, "onInitFinished", Q_ARG(CKvID, typeId(dev, type)), Q_ARG(QVector<CKvID>, ids)));
}

// A category page in a main window, for clicks without a device.
struct GridFixture
{
    GridFixture()
    {
        page = new CCategoryPage(1, &window);
        (new QVBoxLayout(&window))->addWidget(page);
        window.resize(1100, 800);
        grid = page->grid();
        // Laid out and shown, without the load starting.
        CCategoryTypePage::initDelayMs = 24 * 3600 * 1000;
        window.show();
    }
    DevicePageEnv env;
    MainWindowDouble window;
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
    MainWindowDouble window;
    auto* page = new CCategoryPage(1, &window);
    window.resize(1100, 800);
    window.show();

    const QList<int> categories{CT_Audio,   CT_Picture, CT_Video,   CT_Contact,
                                CT_Message, CT_App,     CT_Podcast, CT_MoreDisplay};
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
    MainWindowDouble window;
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

// A load that ends before its lists came keeps the spinners running and
// starts again on the grid's next show; a finished one does not.
TEST(CategoryGrid, UnfinishedLoadStartsAgainOnTheNextShow)
{
    DevicePageEnv env;
    env.addDevice(1, "Anna").addMedia(DT_Photo, "photo.jpg", "jpeg");
    env.start();
    CCategoryTypePage::initDelayMs = 0;
    MainWindowDouble window;
    auto* page = new CCategoryPage(1, &window);
    window.show();
    // Not ready: the load gives up and nothing is marked.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !env.harness.calls("DevBridge_Cancel").empty(); }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !page->grid()->isLoading(); }));
    EXPECT_FALSE(page->grid()->button(CT_Picture)->isIdle());
    EXPECT_EQ(page->grid()->button(CT_Picture)->animationFrame(), -1);

    env.setReady(1, true);
    window.hide();
    window.show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->grid()->pendingTypes(CT_Picture).isEmpty(); }));
    EXPECT_TRUE(page->grid()->button(CT_Picture)->isIdle());
    EXPECT_EQ(page->detailPage()->itemsOf(typeId(1, DT_Photo)).size(), 1);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !page->grid()->isLoading(); }));

    devbridgetest::clearCalls();
    window.hide();
    window.show();
    QTest::qWait(50);
    EXPECT_FALSE(page->grid()->isLoading());
    EXPECT_TRUE(env.harness.calls("DevBridge_OpenDevice").empty());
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

// A list the tile does not wait for (every song, counted by Music) may come
// long after the tile's own lists: the faded spinner stays gone.
TEST(CategoryGrid, ListArrivingAfterTheFadeLeavesTheTileClear)
{
    GridFixture f;
    CCategoryTypeBtn* audio = f.grid->button(CT_Audio);
    for (int type : f.grid->pendingTypes(CT_Audio))
        deliver(f.grid, 1, type);
    ASSERT_TRUE(testsupport::waitUntil([&] { return audio->animationFrame() == 7; }));
    deliver(f.grid, 1, DT_MusicAllSong, 3);
    QTest::qWait(200);
    EXPECT_EQ(audio->animationFrame(), 7);
    EXPECT_EQ(audio->veilAlpha(), 0);
    EXPECT_EQ(f.page->detailPage()->itemsOf(typeId(1, DT_MusicAllSong)).size(), 3);
}

// One count event: a category list that arrived (with items of its type and
// headings of another), a count notice from the main window, the device
// found below iOS 8, or the device backup behind a category loaded.
struct CountEvent
{
    enum Kind
    {
        Load,
        Notice,
        Unsupported,
        Backup
    } kind;
    int type;
    int items;
    int headings = 0;
};

// What a button shows: its name (type -1) or the caption of one type cell.
struct ShownText
{
    int category;
    int type;
    const char* text;
};

struct CountCase
{
    const char* name;
    std::vector<CountEvent> events;
    std::vector<ShownText> shown;
};

void PrintTo(const CountCase& c, std::ostream* out)
{
    *out << c.name;
}

class GridCounts : public ::testing::TestWithParam<CountCase>
{
};

void load(CCategoryTypePage* grid, const CountEvent& event)
{
    QVector<CKvID> ids;
    for (int i = 0; i < event.headings; ++i) {
        ids.append(event.type == DT_Music ? typeId(1, DT_MusicAllSong) : contactGroupHeader(1, 'A' + i));
    }
    for (int i = 0; i < event.items; ++i)
        ids.append(typeId(1, event.type) + CKvID(i + 1));
    ASSERT_TRUE(QMetaObject::invokeMethod(grid, "onInitFinished", Q_ARG(CKvID, typeId(1, event.type)),
                                          Q_ARG(QVector<CKvID>, ids)));
}

TEST_P(GridCounts, NamesCarryTheCountsOfTheLoadedLists)
{
    GridFixture f;
    for (const CountEvent& event : GetParam().events) {
        if (event.kind == CountEvent::Load)
            load(f.grid, event);
        else if (event.kind == CountEvent::Notice)
            f.page->refreshCount(event.type, 0, event.items);
        else if (event.kind == CountEvent::Backup)
            setCategoryLoaded(typeId(1, event.type), true);
        else
            f.page->setSupported(false);
    }
    for (const ShownText& shown : GetParam().shown) {
        CCategoryTypeBtn* button = f.grid->button(shown.category);
        ASSERT_NE(button, nullptr);
        const QString text = shown.type < 0 ? button->nameCaption() : button->typeCaption(shown.type);
        EXPECT_EQ(text, QString::fromUtf8(shown.text)) << shown.category << "/" << shown.type;
    }
}

constexpr CountEvent::Kind Load = CountEvent::Load;
constexpr CountEvent::Kind Notice = CountEvent::Notice;
constexpr CountEvent::Kind Backup = CountEvent::Backup;

INSTANTIATE_TEST_SUITE_P(
    Table, GridCounts,
    ::testing::Values(
        CountCase{"NothingLoadedShowsNamesOnly",
                  {},
                  {{CT_Audio, -1, "Audio"},
                   {CT_Picture, -1, "Photo"},
                   {CT_Audio, DT_Music, "Music"},
                   {CT_Contact, -1, "Contact"}}},
        CountCase{"EachLoadedTypeAddsToItsButton",
                  {{Load, DT_Photo, 20}, {Load, DT_Album, 2}, {Load, DT_Movies, 0}},
                  {{CT_Picture, -1, "Photo (20)"},
                   {CT_Picture, DT_Photo, "Photo (20)"},
                   {CT_Picture, DT_Album, "Album (2)"},
                   {CT_Video, DT_Movies, "Movie (0)"},
                   {CT_Video, DT_TVShows, "TV Show"},
                   {CT_Audio, -1, "Audio"}}},
        // A part of the types would read as the whole button's count.
        CountCase{"PartlyLoadedButtonShowsNoTotalYet",
                  {{Load, DT_Ringtone, 4}, {Load, DT_Movies, 2}, {Load, DT_TVShows, 1}},
                  {{CT_Audio, -1, "Audio"},
                   {CT_Audio, DT_Ringtone, "Ringtone (4)"},
                   {CT_Audio, DT_AudioBook, "Audiobook"},
                   {CT_Video, -1, "Video"}}},
        CountCase{"ContactLetterHeadersAreNoItems", {{Load, DT_Contact, 3, 2}}, {{CT_Contact, -1, "Contact (3)"}}},
        CountCase{"MusicCountsTheSongsNotThePlaylists",
                  {{Load, DT_Music, 2, 1},
                   {Load, DT_MusicAllSong, 10},
                   {Load, DT_VoiceMemo, 1},
                   {Load, DT_Ringtone, 0},
                   {Load, DT_AudioBook, 2}},
                  {{CT_Audio, DT_Music, "Music (10)"}, {CT_Audio, -1, "Audio (13)"}}},
        CountCase{"SongsBeforeTheMusicList",
                  {{Load, DT_MusicAllSong, 10}, {Load, DT_Music, 2, 1}},
                  {{CT_Audio, DT_Music, "Music (10)"}, {CT_Audio, -1, "Audio"}}},
        CountCase{"MusicListAloneCountsItsOwnItems", {{Load, DT_Music, 2, 1}}, {{CT_Audio, DT_Music, "Music (2)"}}},
        CountCase{"SmallButtonsAndMore",
                  {{Load, DT_Contact, 3}, {Load, DT_Note, 4}, {Load, DT_Book, 2}, {Load, DT_App, 0}},
                  {{CT_Contact, -1, "Contact (3)"},
                   {CT_MoreDisplay, -1, "More"},
                   {CT_App, -1, "App (0)"},
                   {CT_Podcast, -1, "Podcast"}}},
        // Messages and voice mails list nothing until the device backup is loaded.
        CountCase{"BackupListsBeforeTheBackupAreNotCounted",
                  {{Load, DT_Message, 0}, {Load, DT_VoiceMail, 0}, {Load, DT_Book, 2}, {Load, DT_Note, 4}},
                  {{CT_Message, -1, "Message"}, {CT_MoreDisplay, -1, "More"}}},
        CountCase{"BackupListsAfterTheBackupAreCounted",
                  {{Backup, DT_Message, 0},
                   {Backup, DT_VoiceMail, 0},
                   {Load, DT_Message, 3},
                   {Load, DT_VoiceMail, 1},
                   {Load, DT_Book, 2},
                   {Load, DT_Note, 4}},
                  {{CT_Message, -1, "Message (3)"}, {CT_MoreDisplay, -1, "More (7)"}}},
        CountCase{"LoadingAgainReplacesTheCount",
                  {{Load, DT_Contact, 3}, {Load, DT_Contact, 2}},
                  {{CT_Contact, -1, "Contact (2)"}}},
        // A count notice (an item deleted, a list read again) shows its new
        // total; one without a data type (a connect ended) changes nothing.
        CountCase{"NoticesShowTheNewTotal",
                  {{Load, DT_Contact, 3, 2}, {Notice, DT_Contact, 2}, {Notice, DT_Message, 4}, {Notice, -1, 1}},
                  {{CT_Contact, -1, "Contact (2)"}, {CT_Message, -1, "Message (4)"}, {CT_Audio, -1, "Audio"}}},
        // While a backup runs, messages and voice mails hold nothing.
        CountCase{"BackupStartedShowsNoItems",
                  {{Backup, DT_Message, 0}, {Load, DT_Message, 3}, {Notice, DT_Message, 0}, {Notice, DT_VoiceMail, 0}},
                  {{CT_Message, -1, "Message (0)"}, {CT_MoreDisplay, DT_VoiceMail, "Voice Mail (0)"}}},
        // The music cell counts songs; a notice of the playlists shows only
        // while the songs are not known.
        CountCase{"PlaylistNoticeKeepsTheSongCount",
                  {{Load, DT_Music, 2, 1}, {Load, DT_MusicAllSong, 10}, {Notice, DT_Music, 1}},
                  {{CT_Audio, DT_Music, "Music (10)"}}},
        CountCase{"PlaylistNoticeWithoutSongs",
                  {{Load, DT_Music, 2, 1}, {Notice, DT_Music, 1}},
                  {{CT_Audio, DT_Music, "Music (1)"}}},
        CountCase{"ACountAfterAnUnreadableListShowsAgain",
                  {{Notice, DT_Contact, -1}, {Load, DT_Contact, 0}, {Notice, DT_Contact, 2}},
                  {{CT_Contact, -1, "Contact (2)"}}},
        CountCase{"NoticesOfTypesWithoutButtonShowNothing",
                  {{Notice, DT_Calendar, 5}, {Notice, 99, 5}},
                  {{CT_MoreDisplay, -1, "More"}, {CT_Contact, -1, "Contact"}}},
        // The device could not give the list (a damaged table): no number rather than 0.
        CountCase{"AListTheDeviceCouldNotGiveShowsNoCount",
                  {{Notice, DT_Contact, -1},
                   {Load, DT_Contact, 0},
                   {Notice, DT_Photo, -1},
                   {Load, DT_Photo, 0},
                   {Load, DT_Album, 2},
                   {Load, DT_Note, 4}},
                  {{CT_Contact, -1, "Contact"},
                   {CT_Picture, DT_Photo, "Photo"},
                   {CT_Picture, DT_Album, "Album (2)"},
                   {CT_Picture, -1, "Photo"}}},
        CountCase{"AnUnreadableListDropsTheEarlierCount",
                  {{Load, DT_Contact, 3}, {Notice, DT_Contact, -1}, {Load, DT_Contact, 0}},
                  {{CT_Contact, -1, "Contact"}}},
        CountCase{"TypesWithoutButtonShowNothing",
                  {{Load, DT_Calendar, 5}},
                  {{CT_MoreDisplay, -1, "More"}, {CT_Contact, -1, "Contact"}}},
        CountCase{"DeviceBelowIosEightShowsNoCounts",
                  {{CountEvent::Unsupported, 0, 0}, {Load, DT_Photo, 20}, {Notice, DT_Photo, 20}},
                  {{CT_Picture, -1, "Photo"}}}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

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
