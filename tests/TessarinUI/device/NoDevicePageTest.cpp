// The no-device page's hover help and its texts.

#include "device/NoDevicePage.h"
#include "TessarinUI/widgets/PlaceholderRes.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

namespace {

void hover(QWidget* widget, bool enter)
{
    QEvent event(enter ? QEvent::Enter : QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

TEST(NoDevicePage, HoverShowsTheHelpAboveAndLeftAndLeavingHidesIt)
{
    PlaceholderRes res;
    CNoDevicePage page;
    page.resize(1000, 700);
    page.show();
    EXPECT_EQ(page.textLabel()->text(), QStringLiteral("Please connect your iOS device with USB cable."));
    EXPECT_EQ(page.tipsLabel()->text(), QStringLiteral("Device can't be detected?"));
    const CNoDeviceTips& tips = page.tipsLabel()->tips();
    ASSERT_FALSE(page.textLabel()->pos().isNull());

    hover(page.tipsLabel(), true);
    EXPECT_TRUE(tips.isVisible());
    EXPECT_TRUE(tips.testAttribute(Qt::WA_ShowWithoutActivating));
    const QPoint anchor = page.tipsLabel()->mapToGlobal(page.textLabel()->pos());
    EXPECT_EQ(tips.pos(), anchor - QPoint(335, 780));
    EXPECT_EQ(tips.height(), 310);
    EXPECT_GE(tips.width(), 420);

    hover(page.tipsLabel(), false);
    EXPECT_FALSE(tips.isVisible());
}

TEST(NoDevicePage, NoHelpWhileTheTextSitsAtTheOrigin)
{
    PlaceholderRes res;
    CNoDevicePage page;
    // Not laid out: the text label is still at (0, 0).
    hover(page.tipsLabel(), true);
    EXPECT_FALSE(page.tipsLabel()->tips().isVisible());
}

} // namespace
