/*
 * Checks what CDrawLineWidget paints, which mouse releases it turns into clicks, and which usage
 * entry a painted page leaves when the main window is about to quit. Painting is forced with
 * grab(), which renders the widget at once, so pixels can be read and a first paint can be placed
 * exactly where a test needs it. The usage tests then emit sigAboutToQuit on the main window
 * double and read the recorded entries from PlaceholderRes. A last test covers how a spacer in
 * CBox shares out the room.
 */
#include "MainWinDouble.h"
#include "PlaceholderRes.h"
#include "widgets/Box.h"
#include "widgets/DrawLineWidget.h"

#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A page that records a usage category of its own, as subclasses do.
class Page : public CDrawLineWidget
{
public:
    // The category is in place before the first paint, which is the moment that decides whether
    // the page will record anything. An empty category records nothing.
    Page(QWidget* parent, const std::wstring& category, qint64 value = 1) : CDrawLineWidget(parent)
    {
        usageCategory = category;
        usageValue = value;
    }
};

const QColor lineColour(255, 0, 0);

bool isLine(const QImage& image, int x, int y)
{
    // An exact match: a pixel blended with the background by antialiasing does not count as line.
    return image.pixelColor(x, y) == lineColour;
}

struct BorderCase
{
    // Bits that add up: 1 is the left line, 2 the right one, 4 and 8 together top and bottom, and
    // 15 all four.
    int mask;
    int radius;
    // The first four say which edges show a line at their middle; corner says whether the pixel at
    // (0, 0) has the line's colour.
    bool left, right, top, bottom, corner;
};

void PrintTo(const BorderCase& c, std::ostream* os)
{
    *os << "mask" << c.mask << "_radius" << c.radius;
}

class BorderLines : public testing::TestWithParam<BorderCase>
{
};

TEST_P(BorderLines, PaintsExactlyTheChosenLines)
{
    const BorderCase c = GetParam();
    CDrawLineWidget widget;
    widget.setAutoFillBackground(true);
    widget.setPalette(QPalette(Qt::white));
    widget.resize(40, 30);
    widget.setCornerRadius(c.radius, c.radius);
    // A default QBrush paints nothing, so the inside keeps the white background and the centre
    // pixel must not be red.
    widget.setPenBrush(QPen(lineColour, 1), QBrush());
    widget.setBorderLines(c.mask);
    const QImage image = widget.grab().toImage();

    // The left and top lines may fall on pixel 0 or 1, while the right and bottom ones must lie on
    // the last pixel, 39 of 40 and 29 of 30.
    EXPECT_EQ(isLine(image, 0, 15) || isLine(image, 1, 15), c.left);
    EXPECT_EQ(isLine(image, 39, 15), c.right);
    EXPECT_EQ(isLine(image, 20, 0) || isLine(image, 20, 1), c.top);
    EXPECT_EQ(isLine(image, 20, 29), c.bottom);
    // With mask 1 the left line runs through this pixel even at radius 4, but with mask 15 and
    // radius 4 the frame curves past it.
    EXPECT_EQ(isLine(image, 0, 0), c.corner);
    EXPECT_FALSE(isLine(image, 20, 15));
}

INSTANTIATE_TEST_SUITE_P(Masks, BorderLines,
                         testing::Values(BorderCase{0, 0, false, false, false, false, false},
                                         BorderCase{1, 0, true, false, false, false, true},
                                         BorderCase{2, 0, false, true, false, false, false},
                                         BorderCase{4 | 8, 0, false, false, true, true, true},
                                         BorderCase{15, 0, true, true, true, true, true},
                                         // One rounded frame: edges drawn, corner left out.
                                         BorderCase{15, 4, true, true, true, true, false},
                                         // Radii matter only for the full frame.
                                         BorderCase{1, 4, true, false, false, false, true}));

TEST(DrawLineWidget, FillsBackgroundOnlyWithABrush)
{
    CDrawLineWidget widget;
    widget.resize(20, 20);
    widget.setAutoFillBackground(true);
    widget.setPalette(QPalette(Qt::white));
    EXPECT_EQ(widget.grab().toImage().pixelColor(10, 10), QColor(Qt::white));

    widget.setPenBrush(QPen(lineColour), QBrush(Qt::blue));
    EXPECT_EQ(widget.grab().toImage().pixelColor(10, 10), QColor(Qt::blue));
}

// Records the mouse releases that reach it.
class ReleaseRecorder : public QWidget
{
public:
    int releases = 0;

protected:
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
};

TEST(DrawLineWidget, LeftReleaseClicksAndNoReleaseReachesTheParent)
{
    ReleaseRecorder parent;
    auto* widget = new CDrawLineWidget(&parent);
    widget->resize(20, 20);
    parent.resize(40, 40);
    parent.show();
    QSignalSpy clicked(widget, &CDrawLineWidget::clicked);

    QTest::mouseRelease(widget, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicked.count(), 1);
    // Qt passes a mouse event that a child ignores on to its parent, so 0 shows that the widget
    // accepted the right release too, although it made no click of it.
    EXPECT_EQ(parent.releases, 0);
}

class CloseAction : public testing::Test
{
protected:
    void SetUp() override
    {
        mainWin.setLayout(new CVBox);
        mainWin.resize(200, 200);
    }

    // Declared before mainWin, so it exists before the window and its pages and outlives them.
    PlaceholderRes res;
    MainWindowDouble mainWin;
};

TEST_F(CloseAction, VisiblePageInMainWindowRecordsOnceAtQuit)
{
    auto* page = new Page(&mainWin, L"icloud", 0);
    mainWin.layout()->addWidget(page);
    mainWin.show();
    page->grab();
    // A second paint must not register the page again, or the quit signal would record two
    // entries.
    page->grab();

    emit mainWin.sigAboutToQuit();
    EXPECT_EQ(res.usageActions(), QStringList{QStringLiteral("icloud/close/1/1")});
}

TEST_F(CloseAction, NothingWithoutPaintCategoryOrVisibility)
{
    // Visible and categorised, but left out of the grabs below, so paint is the one condition it
    // lacks.
    auto* neverPainted = new Page(&mainWin, L"never");
    auto* uncategorised = new Page(&mainWin, L"");
    auto* hidden = new Page(&mainWin, L"hidden");
    mainWin.show();
    uncategorised->grab();
    hidden->grab();
    // Painted first and hidden afterwards: visibility counts when the signal arrives, not at the
    // time of painting.
    hidden->hide();
    ASSERT_TRUE(neverPainted->isVisible());

    emit mainWin.sigAboutToQuit();
    EXPECT_TRUE(res.usageActions().isEmpty());
}

TEST_F(CloseAction, FirstPaintInAnotherWindowDecidesForGood)
{
    QWidget popup;
    auto* page = new Page(&popup, L"popup_page");
    popup.show();
    page->grab();

    page->setParent(&mainWin);
    mainWin.show();
    // setParent() hides a widget, so the page has to be shown again. It is then visible and
    // painted in the main window, and still records nothing because its first paint was in the
    // popup.
    page->show();
    page->grab();
    emit mainWin.sigAboutToQuit();
    EXPECT_TRUE(res.usageActions().isEmpty());
}

TEST(Box, SpacerPushesLaterWidgetsToTheFarEnd)
{
    for (bool horizontal : {true, false}) {
        QWidget host;
        host.resize(300, 300);
        // The cast gives both branches a common type; pointers to two sibling classes have none of
        // their own.
        CBox* box = horizontal ? static_cast<CBox*>(new CHBox) : new CVBox;
        host.setLayout(box);
        auto* first = new QPushButton(QStringLiteral("a"));
        auto* last = new QPushButton(QStringLiteral("b"));
        box->addWidget(first);
        // Even with a size of 0 by 0 the spacer takes all the spare room, which pushes the second
        // button to the end.
        box->addSpacer(0, 0);
        box->addWidget(last);
        host.show();
        // Lays the buttons out now, so their geometry can be read without running the event loop.
        box->activate();

        EXPECT_EQ(box->contentsMargins(), QMargins(0, 0, 0, 0));
        if (horizontal) {
            EXPECT_EQ(first->geometry().left(), 0);
            // QRect::right() is left + width - 1, so the last pixel of a 300 pixel host is 299;
            // bottom() works the same way.
            EXPECT_EQ(last->geometry().right(), 299);
        } else {
            EXPECT_EQ(first->geometry().top(), 0);
            EXPECT_EQ(last->geometry().bottom(), 299);
        }
    }
}

} // namespace
