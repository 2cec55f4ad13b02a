// The category drop-down: the menu built from the settings, counts and busy
// icons of its entries, the button's text and icon for counts and albums,
// choices, language changes that keep the counts, and the menu style.

#include "ContentFixtures.h"
#include "ControllerHarness.h"
#include "content/views/ItemToolBar.h"
#include "content/views/SelectCategoryMenu.h"
#include "core/controller/DataCategory.h"
#include "core/settings/ConfigFile.h"
#include "support/QtWait.h"
#include "widgets/MenuStyle.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using controllertest::makeId;

namespace {

// Drives the category button and the menu it owns through settings, counts, choices and a language
// change, and checks texts, icons and signals. The menu is built from config.ini when the button
// is constructed, and its entries start disabled with a busy icon until a count arrives. A count
// given to the menu changes an entry; one given to the button changes the entry and, if it
// concerns what the button shows, the button's text as well. The last two tests cover the helper
// that cuts a count out of a text and the style for menu icons.
constexpr int Device = 1;
constexpr int Albums = 11;

// Submenus are put in brackets, so that one list of strings shows both order and kind: "[Picture]"
// opens a submenu, "Contact" is an entry.
QStringList titlesOf(const QMenu& menu)
{
    QStringList titles;
    for (QAction* action : menu.actions())
        titles << (action->menu() ? QStringLiteral("[%1]").arg(action->text()) : action->text());
    return titles;
}

class CategoryMenuTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Kept because the album's key is part of the ids that should make a button show "Trip".
        trip = h.addDevice(Device).addContainer(Albums, "Trip");
        h.start();
        h.step();
    }

    // A shown button on a page of its own.
    std::unique_ptr<SelectCategoryButton> buttonOf(const CKvID& id)
    {
        // The page is the button's parent, yet the caller owns the button. That works because the
        // caller's pointer goes before the page, and a deleted child takes itself off its parent.
        auto button = std::make_unique<SelectCategoryButton>(id, &page);
        page.show();
        button->show();
        // The function returns a value, so a fatal ASSERT cannot be used here.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&page));
        return button;
    }

    // A config.ini of these lines in place of the shipped one.
    static void writeConfig(const QByteArray& lines)
    {
        // Settings are read when a button is built, so this has to be called before that; buttons
        // that already exist keep their menu.
        QFile config(CConfigFile::appFilePath(QStringLiteral("config.ini")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
        config.write("[main]\n" + lines);
    }

    contenttest::ShippedProgram program;
    controllertest::ControllerHarness h;
    QWidget page;
    int trip = 0;
};

TEST_F(CategoryMenuTest, TheShippedGroupsMakeSubmenusAndSingleEntriesThatStartLoading)
{
    auto button = buttonOf(makeId({Device, 17}));
    SelectCategoryMenu* menu = button->categoryMenu();
    EXPECT_EQ(button->menu(), menu);
    EXPECT_EQ(titlesOf(*menu), (QStringList{"[Picture]", "[Video]", "[Audio]", "Contact", "Message", "Note", "Book",
                                            "App", "Podcast", "Voice Mail"}));
    ASSERT_NE(menu->submenu(CT_Picture), nullptr);
    EXPECT_EQ(titlesOf(*menu->submenu(CT_Picture)), (QStringList{"Photo", "Album"}));
    EXPECT_EQ(titlesOf(*menu->submenu(CT_Audio)), (QStringList{"Music", "Ringtone", "Audiobook", "Voice Memo"}));
    // Entries inside a submenu are keyed by data type, entries of the top level by category:
    // Ringtone is DT_Ringtone, but Contact is CT_Contact.
    EXPECT_EQ(menu->entryKeys(), (QList<int>{DT_MusicAllSong, DT_Ringtone, DT_AudioBook, DT_VoiceMemo, DT_Movies,
                                             DT_TVShows, DT_MusicVideo, DT_Album, DT_Photo, CT_Book, CT_App, CT_Podcast,
                                             CT_Note, CT_VoiceMail, CT_Message, CT_Contact}));
    for (int key : menu->entryKeys()) {
        EXPECT_FALSE(menu->entry(key)->isEnabled()) << key;
        EXPECT_TRUE(menu->entry(key)->isLoading()) << key;
    }
}

TEST_F(CategoryMenuTest, GroupsComeFromTheSettingsAndUnknownNamesAddNothing)
{
    struct Case
    {
        QByteArray config;
        QStringList titles;
    };
    // Empty names between commas and unknown names are skipped. In the last case "Nothing" even
    // has a list of its own, but as no known group it adds no submenu.
    const Case cases[] = {
        {"", {}},
        {"categoryGroup=Contact\n", {"Contact"}},
        {"categoryGroup=Nothing,Contact,,Note\n", {"Contact", "Note"}},
        {"categoryGroup=\"Picture,Contact\"\nPicture=\"Photo,,Bogus\"\n", {"[Picture]", "Contact"}},
        {"categoryGroup=\"Nothing,Video\"\nNothing=Movie\nVideo=Movie\n", {"[Video]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config.toStdString());
        writeConfig(c.config);
        // Built anew for each case, after the file is written, so that it reads the settings of
        // that case.
        SelectCategoryButton button(makeId({Device, 17}), nullptr);
        EXPECT_EQ(titlesOf(*button.categoryMenu()), c.titles);
        if (QMenu* pictures = button.categoryMenu()->submenu(CT_Picture)) {
            EXPECT_EQ(titlesOf(*pictures), QStringList{"Photo"});
        }
    }
}

TEST_F(CategoryMenuTest, ACountEnablesItsEntryAndReachesTheCategoryOfATypeWithoutEntry)
{
    auto button = buttonOf(makeId({Device, 17}));
    SelectCategoryMenu* menu = button->categoryMenu();
    CAction* photo = menu->entry(DT_Photo);
    // The key of the entry's real icon, to tell it from the frames of the busy animation that
    // icon() returns meanwhile.
    const qint64 ownIcon = photo->ownIcon().cacheKey();
    // The busy animation turns while the count is loading.
    ASSERT_TRUE(testsupport::waitUntil([&] { return photo->icon().cacheKey() != ownIcon; }));

    // One count does four things: it adds the number to the text, enables the entry, ends the
    // loading and brings the real icon back.
    menu->updateCount(DT_Photo, 12);
    EXPECT_EQ(photo->text(), QStringLiteral("Photo(12)"));
    EXPECT_TRUE(photo->isEnabled());
    EXPECT_FALSE(photo->isLoading());
    EXPECT_EQ(photo->icon().cacheKey(), ownIcon);

    // There is no entry for DT_Contact, so the count goes to its category's entry, and entryText
    // finds it by the same way.
    menu->updateCount(DT_Contact, 3);
    EXPECT_EQ(menu->entry(CT_Contact)->text(), QStringLiteral("Contact(3)"));
    EXPECT_EQ(menu->entryText(DT_Contact), QStringLiteral("Contact(3)"));
    menu->updateCount(DT_Cameraroll, 9); // no entry, and its category is a submenu
    EXPECT_EQ(menu->submenu(CT_Picture)->title(), QStringLiteral("Picture"));
    EXPECT_TRUE(menu->entryText(DT_Cameraroll).isEmpty());

    menu->setLoading(true);
    EXPECT_FALSE(photo->isEnabled());
    // Enables all entries, also those that never got a count.
    menu->setLoading(false);
    for (int key : menu->entryKeys())
        EXPECT_TRUE(menu->entry(key)->isEnabled());
}

TEST_F(CategoryMenuTest, TheButtonShowsItsOwnTypeAllSongsForMusicAndAlbumNames)
{
    auto music = buttonOf(makeId({Device, 3}));
    // The button was made for type 3 but takes its text from the count of type 0.
    music->updateCount(makeId({Device, 0}), 7);
    EXPECT_EQ(music->text(), QStringLiteral("Music(7)"));
    music->updateCount(makeId({Device, 17}), 5);
    EXPECT_EQ(music->text(), QStringLiteral("Music(7)")) << "another type only updates its entry";
    EXPECT_EQ(music->categoryMenu()->entryText(DT_Photo), QStringLiteral("Photo(5)"));
    EXPECT_EQ(music->iconSize(), QSize(24, 24));

    auto albums = buttonOf(makeId({Device, Albums}));
    struct Case
    {
        CKvID id;
        int count;
        QString text;
    };
    // The cases run in turn on one button. For the album itself a count of 6 gives the type's name
    // and a count of 0 the album's; an id inside the album, with the further key 5, gives
    // "Trip(3)".
    const Case cases[] = {
        {makeId({Device, Albums}), 4, QStringLiteral("Album(4)")},
        {makeId({Device, Albums, trip}), 6, QStringLiteral("Album(6)")},
        {makeId({Device, Albums, trip}), 0, QStringLiteral("Trip(0)")},
        {makeId({Device, Albums, trip, 5}), 3, QStringLiteral("Trip(3)")},
        {makeId({Device, Albums, AlbumCameraRoll}), 0, QObject::tr("Camera Roll") + QStringLiteral("(0)")},
    };
    for (const Case& c : cases) {
        albums->updateCount(c.id, c.count);
        EXPECT_EQ(albums->text(), c.text);
    }
    EXPECT_EQ(albums->categoryMenu()->entryText(DT_Album), QStringLiteral("Album(0)")) << "not from inside an album";

    // Hidden buttons follow only in their menu.
    albums->hide();
    albums->updateCount(makeId({Device, Albums}), 8);
    EXPECT_EQ(albums->text(), QObject::tr("Camera Roll") + QStringLiteral("(0)"));

    // The tool bar passes counts, current ids and types on.
    CItemToolBar bar(makeId({Device, 17}));
    // The bar is never shown, yet its button takes the new text.
    bar.onUpdateCnt(makeId({Device, 17}), 2, true);
    EXPECT_EQ(bar.categoryButton()->text(), QStringLiteral("Photo(2)"));
    // Must come before the switch, because the button takes over the text its menu has for the new
    // type, count included.
    bar.categoryButton()->categoryMenu()->updateCount(DT_Movies, 1);
    bar.onSwitchType(DT_Movies);
    EXPECT_EQ(bar.categoryButton()->text(), QStringLiteral("Movie(1)"));
}

TEST_F(CategoryMenuTest, AChoiceSwitchesOnlyToATypeWithAnImage)
{
    auto button = buttonOf(makeId({Device, 17}));
    QSignalSpy switched(button.get(), &SelectCategoryButton::selectChange);
    SelectCategoryMenu* menu = button->categoryMenu();
    // Gives the entry the text "Movie(2)", which the button should take over when it is chosen.
    menu->updateCount(DT_Movies, 2);
    menu->entry(DT_Movies)->trigger();
    EXPECT_EQ(button->text(), QStringLiteral("Movie(2)"));
    ASSERT_EQ(switched.count(), 1);
    EXPECT_EQ(switched[0][0].toInt(), DT_Movies);
    // Contact has no count yet, and the choice is still passed on.
    menu->entry(CT_Contact)->trigger();
    EXPECT_EQ(switched.last()[0].toInt(), CT_Contact);

    QAction unknown(QStringLiteral("Elsewhere"), nullptr);
    // The action's data carries the type. 99 is not a type with an image, so the button takes the
    // text but the number of signals stays at two.
    unknown.setData(99);
    QObject::connect(&unknown, &QAction::triggered, button.get(), &SelectCategoryButton::checkAction);
    unknown.trigger();
    EXPECT_EQ(button->text(), QStringLiteral("Elsewhere"));
    EXPECT_EQ(switched.count(), 2);
}

TEST_F(CategoryMenuTest, ALanguageChangeRenamesEntriesAndKeepsTheirCounts)
{
    auto button = buttonOf(makeId({Device, 17}));
    SelectCategoryMenu* menu = button->categoryMenu();
    menu->updateCount(DT_Photo, 12);
    button->setCurrentId(makeId({Device, 17}), 12);
    // The 2 inside the name is a trap: only the "(5)" at the end may be carried over to the
    // translated name.
    menu->entry(CT_Note)->setText(QStringLiteral("Note 2 self(5)"));

    const QStringList german = contenttest::inGerman({"Photo", "Note", "Picture", "Movie"});
    const QString &photo = german[0], &note = german[1], &pictures = german[2], &movie = german[3];

    // Without this the checks below would also pass if no translation had been loaded.
    ASSERT_NE(photo, QStringLiteral("Photo"));
    EXPECT_EQ(menu->entry(DT_Photo)->text(), photo + QStringLiteral("(12)"));
    EXPECT_EQ(menu->entry(CT_Note)->text(), note + QStringLiteral("(5)"));
    EXPECT_EQ(menu->entry(DT_Movies)->text(), movie) << "no count yet, none made up";
    EXPECT_EQ(menu->submenu(CT_Picture)->title(), pictures);
    EXPECT_EQ(button->text(), photo + QStringLiteral("(12)"));
}

TEST(CountSuffix, TheLastRunOfDigitsInBrackets)
{
    // The brackets belong to the result, not to what is searched for: "Mix 2019" gives "(2019)".
    // The last case holds an Arabic-Indic three, which Unicode also classes as a digit.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Photo(12)"), QStringLiteral("(12)")},
        {QStringLiteral("Mix 2019(7)"), QStringLiteral("(7)")},
        {QStringLiteral("Mix 2019"), QStringLiteral("(2019)")},
        {QStringLiteral("Photo"), QString()},
        {QString(), QString()},
        {QStringLiteral("Foto(\u0663)"), QString()}, // only 0-9 count
    };
    for (const auto& [text, suffix] : cases)
        EXPECT_EQ(countSuffix(text), suffix) << text.toStdString();
}

TEST(MenuStyle, MenusShowSmallIconsOf24PixelsAsLongAsTheyLive)
{
    // The second round shows that a style still works for a new menu after the first menu is gone.
    for (int round = 0; round < 2; ++round) {
        QMenu menu;
        applyMenuStyle(&menu);
        // The menu is passed along because a style may answer differently for each widget.
        EXPECT_EQ(menu.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &menu), 24);
        menu.addAction(QStringLiteral("entry"));
        menu.show();
        QTest::qWait(20);
    }
    // A null menu is allowed and must simply do nothing.
    applyMenuStyle(nullptr);
}

} // namespace
