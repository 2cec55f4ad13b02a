// The no-device page's hover help and its texts.

#include "TessarinUI/widgets/PlaceholderRes.h"
#include "device/NoDevicePage.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

namespace {

// sendEvent delivers before it returns, so a test can check the help window right after this call,
// without an event loop or a real pointer. It takes no ownership, so the event can live on the
// stack.
void hover(QWidget* widget, bool enter)
{
    QEvent event(enter ? QEvent::Enter : QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

TEST(NoDevicePage, HoverShowsTheHelpOverTheLabelInsideThePageAndLeavingHidesIt)
{
    PlaceholderRes res;
    res.addImage(QStringLiteral("main/ic_reconnect.png"), PlaceholderRes::normal, 48, 48);
    CNoDevicePage page;
    page.resize(1000, 700);
    page.show();
    EXPECT_EQ(page.textLabel()->text(), QStringLiteral("Please connect your iOS device with USB cable."));
    EXPECT_EQ(page.tipsLabel()->text(), QStringLiteral("Device can't be detected?"));
    const CNoDeviceTips& tips = page.tipsLabel()->tips();
    // Precondition for the hover below: while the text label is still at (0, 0) no help appears,
    // as the last test checks.
    ASSERT_FALSE(page.textLabel()->pos().isNull());

    hover(page.tipsLabel(), true);
    EXPECT_TRUE(tips.isVisible());
    EXPECT_TRUE(tips.testAttribute(Qt::WA_ShowWithoutActivating));
    // The help's geometry is compared in screen coordinates, so the page and the label are mapped
    // to them too.
    const QRect pageArea(page.mapToGlobal(QPoint(0, 0)), page.size());
    const QRect label(page.tipsLabel()->mapToGlobal(QPoint(0, 0)), page.tipsLabel()->size());
    EXPECT_TRUE(pageArea.contains(tips.geometry())) << "never over the title bar above the page";
    EXPECT_LE(tips.geometry().bottom(), label.top()) << "above the label, which it must not cover";
    // As high as its rows need, at least 310: no icon is squeezed.
    EXPECT_GE(tips.height(), 310);
    EXPECT_GE(tips.height(), tips.minimumSizeHint().height());
    EXPECT_GE(tips.width(), 420);

    hover(page.tipsLabel(), false);
    EXPECT_FALSE(tips.isVisible());
}

struct PlaceCase
{
    // Becomes the test's name suffix, so it must be unique in the table and hold only letters,
    // digits or underscores.
    const char* name;
    QRect label;
    QPoint expected;
};

// A 400 x 300 help window for a label in the area (0, 100)-(999, 799).
class HelpWindowPlace : public ::testing::TestWithParam<PlaceCase>
{
};

TEST_P(HelpWindowPlace, AboveElseBelowElseAtTheTopAndAlwaysInside)
{
    const QRect area(0, 100, 1000, 700);
    EXPECT_EQ(helpWindowPlace(GetParam().label, QSize(400, 300), area), GetParam().expected);
}

// RoomAbove: the label's centre x is (400 + 599) / 2 = 499, less half the help's width gives 299;
// y is 600 - 300 - 8 = 292, an 8 pixel gap. NoRoomEither: above would start at 87, before 100, and
// below would end past 799, so y becomes 100. RightEdge: 774 is pulled back to 1000 - 400 = 600.
INSTANTIATE_TEST_SUITE_P(
    Table, HelpWindowPlace,
    ::testing::Values(PlaceCase{"RoomAbove", QRect(400, 600, 200, 20), QPoint(299, 292)},
                      PlaceCase{"NoRoomAboveGoesBelow", QRect(400, 300, 200, 20), QPoint(299, 328)},
                      PlaceCase{"NoRoomEitherStaysInside", QRect(400, 395, 200, 100), QPoint(299, 100)},
                      PlaceCase{"LeftEdge", QRect(0, 600, 100, 20), QPoint(0, 292)},
                      PlaceCase{"RightEdge", QRect(950, 600, 50, 20), QPoint(600, 292)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NoDevicePage, NoHelpWhileTheTextSitsAtTheOrigin)
{
    PlaceholderRes res;
    CNoDevicePage page;
    // Not laid out: the text label is still at (0, 0).
    hover(page.tipsLabel(), true);
    EXPECT_FALSE(page.tipsLabel()->tips().isVisible());
}

} // namespace
