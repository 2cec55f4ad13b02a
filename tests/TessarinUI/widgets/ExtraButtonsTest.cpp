/*
 * Checks the helpers and buttons of ExtraButtons: which image index a widget's state leads to, how
 * a two-image icon answers for its modes, where a device button drops its menu, and how wide an
 * icon button has to be.
 */
#include "PlaceholderRes.h"
#include "widgets/ExtraButtons.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(ExtraButtons, IconModeIndexTable)
{
    QWidget enabled;
    QWidget disabled;
    disabled.setEnabled(false);
    struct Case
    {
        const QWidget* widget;
        QStyle::State state;
        // A null or disabled widget gives 1 even when pressed. For an enabled one pressed wins
        // over hovered, so both flags together give 3, not 2.
        int index;
    } cases[] = {
        {nullptr, QStyle::State_None, 1},
        {&disabled, QStyle::State_Sunken, 1},
        {&enabled, QStyle::State_Sunken | QStyle::State_MouseOver, 3},
        {&enabled, QStyle::State_MouseOver, 2},
        {&enabled, QStyle::State_None, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(iconModeIndex(c.widget, c.state), c.index);
}

TEST(ExtraButtons, TwoModeIconHasNormalAndDisabledImages)
{
    PlaceholderRes res;
    res.addStateImages(QStringLiteral("widgets/eject"));
    const QIcon icon = makeTwoModeIcon({res.resFile("widgets/eject.png"), res.resFile("widgets/eject_disable.png")});
    // Samples the middle of a 16 pixel image, away from its edges.
    auto colour = [&](QIcon::Mode mode) { return icon.pixmap(16, mode).toImage().pixelColor(8, 8); };
    EXPECT_EQ(colour(QIcon::Normal), PlaceholderRes::normal);
    EXPECT_EQ(colour(QIcon::Disabled), PlaceholderRes::disabled);
    EXPECT_TRUE(makeTwoModeIcon({}).isNull());
}

TEST(ExtraButtons, DeviceViewButtonOpensItsMenuBelowAndIn)
{
    QWidget window;
    auto* button = new CDeviceViewBtn(&window);
    EXPECT_EQ(button->sizeHint(), QSize(382, 74));
    button->resize(button->sizeHint());
    window.show();
    QMenu menu;
    menu.addAction(QStringLiteral("Eject"));
    button->setDropMenu(&menu);
    // In the button's own coordinates; 73 is the last row of its 74 pixels.
    EXPECT_EQ(button->menuPoint(), button->mapToGlobal(QPoint(150, 73)));

    QTest::mouseClick(button, Qt::LeftButton);
    // Checked straight after the click, so the menu has to open without blocking.
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
}

TEST(ExtraButtons, ColorfulButtonIsWideEnoughForIconAndText)
{
    QWidget window;
    ColorfulIconButton button(QStringLiteral("Download"), true, &window);
    button.setIconSize(QSize(20, 20));
    const int textWidth = button.fontMetrics().horizontalAdvance(QStringLiteral("Download"));
    // The text, the 20 pixel icon set above and 32 pixels of fixed extra room.
    EXPECT_EQ(button.minimumSizeHint().width(), textWidth + 20 + 10 + 10 + 12);
}

} // namespace
