// The title menus: the menu style and the language menu's entries, mark and
// language switch.

#include "shell/AppInfo.h"
#include "ShellTestFolder.h"
#include "shell/TitleMenu.h"

#include <QAction>
#include <QWidget>

#include <gtest/gtest.h>

TEST(TitleMenu, ItemPaddingIsPaddingPlusTwenty)
{
    const QString sheet = TitleMenu(20, nullptr).styleSheet();
    EXPECT_EQ(sheet.count(QStringLiteral("padding: 2px 20px 2px 40px;")), 2) << sheet.toStdString();
    EXPECT_EQ(TitleMenu(10, nullptr).styleSheet().count(QStringLiteral("padding: 2px 20px 2px 30px;")), 2);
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
    const QList<QAction*> entries = menu.languageActions();
    ASSERT_EQ(entries.size(), 9);
    for (int id = 0; id < 9; ++id) {
        EXPECT_EQ(entries[id]->text(), nativeLanguageNames()[id]);
        EXPECT_EQ(entries[id]->data().toInt(), id);
    }
    EXPECT_EQ(nativeLanguageNames()[7], QString::fromUtf8("繁體中文"));
    EXPECT_EQ(menu.actionForLanguage(-1), entries[0]);
    EXPECT_EQ(menu.actionForLanguage(9), entries[0]);
    EXPECT_EQ(menu.markedAction(), entries[0]);
    EXPECT_FALSE(entries[0]->icon().isNull());
    EXPECT_TRUE(entries[1]->icon().isNull());

    // The marked entry again: nothing moves, nothing switches.
    entries[0]->trigger();
    EXPECT_EQ(menu.markedAction(), entries[0]);
    EXPECT_EQ(info.languageId(), 0);

    entries[2]->trigger();
    EXPECT_EQ(menu.markedAction(), entries[2]);
    EXPECT_EQ(info.languageId(), 2);
    EXPECT_EQ(shelltest::storedLanguageName(), std::optional<std::wstring>(L"German"));
    EXPECT_TRUE(entries[0]->icon().isNull());

    // Native names are not translated.
    menu.retranslate();
    EXPECT_EQ(entries[2]->text(), QStringLiteral("Deutsch"));
    info.setLanguage(0);
}

TEST(LanguageMenu, PopupWithoutParentShowsNothing)
{
    ProgramFolder folder;
    LanguageMenu menu(nullptr);
    EXPECT_EQ(menu.popupBelowParent(), nullptr);
    EXPECT_FALSE(menu.isVisible());
}
