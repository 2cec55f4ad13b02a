// The title menus: the menu style and the language menu's entries, mark and
// language switch.

#include "ShellTestFolder.h"
#include "shell/AppInfo.h"
#include "shell/TitleMenu.h"

#include <QAction>
#include <QWidget>

#include <gtest/gtest.h>

TEST(TitleMenu, ItemPaddingIsPaddingPlusTwenty)
{
    // The left padding is the argument plus 20: 20 gives 40px and 10 gives 30px. The sheet must
    // hold the rule exactly twice.
    const QString sheet = TitleMenu(20, nullptr).styleSheet();
    EXPECT_EQ(sheet.count(QStringLiteral("padding: 2px 20px 2px 40px;")), 2) << sheet.toStdString();
    EXPECT_EQ(TitleMenu(10, nullptr).styleSheet().count(QStringLiteral("padding: 2px 20px 2px 30px;")), 2);
}

TEST(TitleMenu, OpensBelowItsButtonLeftwardsWhereTheWindowEndsAndStaysOnScreen)
{
    const QRect window(100, 50, 1000, 700);
    const QRect screen(0, 0, 1600, 1000);
    const QSize menu(200, 150);
    struct Case
    {
        const char* what;
        QRect anchor;
        QSize size;
        QRect within;
        QPoint expected;
    };
    // All menus open at y = 50 + 28 = 78. In the second case 1000 + 200 passes the window's end at
    // 1100, so the menu ends at the button's right edge: 1030 - 200 = 830. In the last, the same
    // step gives 1830 - 200 = 1630, which the screen's end at 1600 pulls back to 1400.
    const Case cases[] = {
        {"room on the right: from the button's left edge", {300, 50, 30, 28}, menu, window, {300, 78}},
        {"at the window's right edge: ending at the button's right edge", {1000, 50, 30, 28}, menu, window, {830, 78}},
        {"wider than the window: from the window's left edge", {150, 50, 30, 28}, {1200, 150}, window, {100, 78}},
        {"window partly off the screen: kept on the screen",
         {1800, 50, 30, 28},
         menu,
         {900, 50, 1000, 700},
         {1400, 78}},
    };
    for (const Case& c : cases) {
        const QPoint at = TitleMenu::placeBelow(c.anchor, c.size, c.within, screen);
        EXPECT_EQ(at, c.expected) << c.what << ": " << at.x() << "," << at.y();
    }
}

TEST(LanguageMenu, EntriesMarkAndSwitch)
{
    ProgramFolder folder;
    folder.addLanguage(QStringLiteral("en"));
    folder.addLanguage(QStringLiteral("de"));
    shelltest::createLanguageKey();
    CAppInfo& info = CAppInfo::instance();
    ASSERT_EQ(info.languageId(), 0);

    LanguageMenu menu(nullptr);
    // An entry's position, its data and the language id are the same number, which the checks
    // below rely on when they index entries by id.
    const QList<QAction*> entries = menu.languageActions();
    ASSERT_EQ(entries.size(), 9);
    for (int id = 0; id < 9; ++id) {
        EXPECT_EQ(entries[id]->text(), nativeLanguageNames()[id]);
        EXPECT_EQ(entries[id]->data().toInt(), id);
    }
    EXPECT_EQ(nativeLanguageNames()[7], QString::fromUtf8("繁體中文"));
    // Ids just outside 0 to 8 fall back to the first entry.
    EXPECT_EQ(menu.actionForLanguage(-1), entries[0]);
    EXPECT_EQ(menu.actionForLanguage(9), entries[0]);
    EXPECT_EQ(menu.markedAction(), entries[0]);
    // The mark is the entry's icon, so an unmarked entry has a null one.
    EXPECT_FALSE(entries[0]->icon().isNull());
    EXPECT_TRUE(entries[1]->icon().isNull());

    // The marked entry again: nothing moves, nothing switches.
    entries[0]->trigger();
    EXPECT_EQ(menu.markedAction(), entries[0]);
    EXPECT_EQ(info.languageId(), 0);

    // One trigger has to move the mark, switch the running program and store the language by its
    // English name.
    entries[2]->trigger();
    EXPECT_EQ(menu.markedAction(), entries[2]);
    EXPECT_EQ(info.languageId(), 2);
    EXPECT_EQ(shelltest::storedLanguageName(), std::optional<std::wstring>(L"German"));
    EXPECT_TRUE(entries[0]->icon().isNull());

    // Native names are not translated.
    menu.retranslate();
    EXPECT_EQ(entries[2]->text(), QStringLiteral("Deutsch"));
    // CAppInfo is one instance for the whole process, so the language is put back for tests that
    // run later.
    info.setLanguage(0);
}

TEST(LanguageMenu, PopupWithoutParentShowsNothing)
{
    ProgramFolder folder;
    LanguageMenu menu(nullptr);
    // With no parent there is nothing to open below, so the call returns null at once and the menu
    // stays hidden.
    EXPECT_EQ(menu.popupBelowParent(), nullptr);
    EXPECT_FALSE(menu.isVisible());
}
