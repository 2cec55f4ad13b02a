/*
 * Checks the push button's style sheet handling, the hover tracking of the button with an id, and
 * the icon button's choice of image. The style tests read the sheet back as text and count
 * selectors, then polish the widget to see which font results. The icon button is tested in two
 * stages: a table fixes which mode wins when several states hold at once, and a painting test then
 * shows that each mode reaches the screen as its own image.
 */
#include "PlaceholderRes.h"
#include "widgets/IconButton.h"
#include "widgets/PushButton.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Every QPushButton selector of a sheet names the same object.
bool allSelectorsName(const QString& sheet, const QString& name)
{
    // Each mention of QPushButton has to be followed by the name and then by a brace or a colon,
    // so a longer name that merely starts the same does not count. With two plain rules and one
    // hover rule the sum is 3 = 2 + 1. A sheet without any selector passes too, as 0 = 0.
    return sheet.count(QStringLiteral("QPushButton"))
           == sheet.count(QStringLiteral("QPushButton#") + name + "{")
                  + sheet.count(QStringLiteral("QPushButton#") + name + ":");
}

TEST(PushButton, ShowsOnlyWithAParent)
{
    CPushButton orphan(QStringLiteral("orphan"), nullptr);
    orphan.show();
    EXPECT_TRUE(orphan.isHidden());

    QWidget parent;
    auto* child = new CPushButton(QStringLiteral("child"), &parent);
    child->hide();
    child->show();
    // isHidden() is asked rather than isVisible(), because the parent is not shown and a child of
    // a hidden parent is not visible even after show().
    EXPECT_FALSE(child->isHidden());
}

TEST(PushButton, LookIsBoundToTheNameAtApplyTime)
{
    QWidget parent;
    CPushButton named(&parent);
    named.setObjectName(QStringLiteral("BtnOK"));
    named.setStylePreset(false);
    EXPECT_TRUE(allSelectorsName(named.styleSheet(), QStringLiteral("BtnOK")));

    CPushButton unnamed(&parent);
    unnamed.setStylePreset(true);
    EXPECT_FALSE(unnamed.styleSheet().contains(QStringLiteral("QPushButton#")));

    // Named after the look was applied: the rules still address every button.
    CPushButton late(&parent);
    late.setObjectName(QStringLiteral("Late"));
    EXPECT_FALSE(late.styleSheet().contains(QStringLiteral("QPushButton#")));
}

TEST(PushButton, FontPixelSizeRebindsSelectorsOnceThenAppends)
{
    QWidget parent;
    CPushButton button(QStringLiteral("OK"), &parent);
    button.setObjectName(QStringLiteral("BtnOK"));

    // The first call both ties the existing selectors to the object name and appends the size rule
    // at the end.
    button.setFontPixelSize(14);
    QString sheet = button.styleSheet();
    EXPECT_TRUE(allSelectorsName(sheet, QStringLiteral("BtnOK")));
    EXPECT_TRUE(sheet.endsWith(QStringLiteral("QPushButton#BtnOK{font-size:14px}")));
    // A font set by a style sheet reaches font() once the widget has been polished.
    button.ensurePolished();
    EXPECT_EQ(button.font().pixelSize(), 14);

    button.setFontPixelSize(18);
    sheet = button.styleSheet();
    // Binding the name a second time would give "QPushButton#BtnOK#BtnOK", which is what this
    // looks for.
    EXPECT_FALSE(sheet.contains(QStringLiteral("#BtnOK#")));
    // The 14-pixel rule stays in the sheet. The 18-pixel rule has the same selector and comes
    // later, so it wins.
    EXPECT_EQ(sheet.count(QStringLiteral("font-size")), 2);
    button.setStyleSheet(sheet); // re-polish
    button.ensurePolished();
    EXPECT_EQ(button.font().pixelSize(), 18);
}

TEST(PushButton, FontPixelSizeWithoutSheetSetsTheFontOnly)
{
    QWidget parent;
    CPushButton button(&parent);
    button.setStyleSheet(QString());
    button.setFontPixelSize(13);
    EXPECT_TRUE(button.styleSheet().isEmpty());
    EXPECT_EQ(button.font().pixelSize(), 13);
}

TEST(IdBtn, HoverFollowsEnterLeaveAndEnabledState)
{
    QWidget parent;
    CIdBtn button(&parent);
    EXPECT_EQ(button.id(), -1);
    button.setId(7);
    EXPECT_EQ(button.id(), 7);

    // The events are made by hand and sent straight to the button, so the result does not depend
    // on where the real pointer is.
    QEvent enter(QEvent::Enter), leave(QEvent::Leave), deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.isHovered());
    QCoreApplication::sendEvent(&button, &deactivate);
    EXPECT_FALSE(button.isHovered());
    // Deactivating the window has already cleared the hover, so the button must be entered again
    // before the leave event can prove anything.
    QCoreApplication::sendEvent(&button, &enter);
    QCoreApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.isHovered());

    button.setEnabled(false);
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_FALSE(button.isHovered());
}

struct ModeCase
{
    bool hover, selected, disabled;
    QIcon::Mode mode;
};

class IconButtonMode : public testing::TestWithParam<ModeCase>
{
};

TEST_P(IconButtonMode, DisabledBeatsSelectedBeatsHover)
{
    const ModeCase c = GetParam();
    QWidget parent;
    CIconButton button(&parent);
    button.setSelected(c.selected);
    button.setEnabled(!c.disabled);
    // Only the hover comes in through the style state; selection and enabled state are read from
    // the button itself.
    const QStyle::State state = c.hover ? QStyle::State_MouseOver : QStyle::State_None;
    EXPECT_EQ(button.iconMode(state), c.mode);
}

// Rows three to five each set two states at once and so settle one pair of the ranking: selected
// over hover, disabled over selected, disabled over hover.
INSTANTIATE_TEST_SUITE_P(Table, IconButtonMode,
                         testing::Values(ModeCase{false, false, false, QIcon::Normal},
                                         ModeCase{true, false, false, QIcon::Active},
                                         ModeCase{true, true, false, QIcon::Selected},
                                         ModeCase{false, true, true, QIcon::Disabled},
                                         ModeCase{true, false, true, QIcon::Disabled}));

TEST(IconButton, PaintsTheStateImageOfItsMode)
{
    PlaceholderRes res;
    res.addStateImages(QStringLiteral("titleBar/close"));
    QWidget parent;
    // The position in the list decides the use: normal, disabled, hover, press. The checks below
    // show that a selected button paints the press image.
    CIconButton button(QStringList{res.resFile("titleBar/close.png"), res.resFile("titleBar/close_disable.png"),
                                   res.resFile("titleBar/close_hover.png"), res.resFile("titleBar/close_press.png")},
                       &parent);
    button.resize(30, 30);
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
    auto centre = [&] { return button.grab().toImage().pixelColor(15, 15); };

    EXPECT_EQ(centre(), PlaceholderRes::normal);
    button.setSelected(true);
    EXPECT_EQ(centre(), PlaceholderRes::press);
    // The button is still selected here, so this also checks the ranking in the painted result.
    button.setEnabled(false);
    EXPECT_EQ(centre(), PlaceholderRes::disabled);
}

TEST(IconButton, DoubleClickReportedOnlyWhenEnabled)
{
    QWidget parent;
    auto* button = new CIconButton(&parent);
    button->resize(20, 20);
    parent.show();
    QSignalSpy doubled(button, &CIconButton::doubleClicked);
    QTest::mouseDClick(button, Qt::LeftButton);
    EXPECT_EQ(doubled.count(), 1);
    button->setDoubleClickEnabled(false);
    QTest::mouseDClick(button, Qt::LeftButton);
    // The spy keeps counting from before, so an unchanged 1 means that the second double click was
    // not reported.
    EXPECT_EQ(doubled.count(), 1);
}

} // namespace
