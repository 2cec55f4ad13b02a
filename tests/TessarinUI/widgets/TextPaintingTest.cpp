/*
 * Compares the project's elided text with what Qt itself produces. ElidedLine must keep the same
 * characters as QFontMetrics::elidedText, and drawElidedText must give the same pixels as
 * QPainter::drawText on the elided string. The cache tests draw the same text with and without an
 * ElidedTextCache and require equal images, then check how many entries it holds. The painted
 * helper gives every image the same background, pen and a chosen font, so differences come from
 * the drawing alone.
 */
#include "widgets/TextPainting.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A pixel size keeps the widths in the cases independent of screen resolution. Both sides of each
// comparison use this font, so a substituted family would affect them alike.
QFont testFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    return font;
}

// What a painter with font draws into a white image of size.
QImage painted(const QSize& size, const QFont& font, const std::function<void(QPainter&)>& paint)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so without the fill two equal drawings could compare as
    // different.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    paint(painter);
    return image;
}

struct ElideCase
{
    // Also serves as the test name suffix, so it is limited to letters, digits and underscores.
    const char* name;
    QString text;
    int width; // pixels
    Qt::TextElideMode mode;
};

class ElidedLineCut : public testing::TestWithParam<ElideCase>
{
};

// The shaped line keeps the same characters as Qt's own elision.
TEST_P(ElidedLineCut, KeepsWhatQtKeeps)
{
    const ElideCase& c = GetParam();
    // Never drawn on. It only gives both sides the same device to measure text for, since font
    // metrics depend on the device's resolution.
    QImage device(10, 10, QImage::Format_ARGB32_Premultiplied);
    const QFont font = testFont();
    const QString expected = QFontMetrics(font, &device).elidedText(c.text, c.mode, c.width);
    EXPECT_EQ(ElidedLine(c.text, font, &device, c.width, c.mode).text().toStdString(), expected.toStdString());
}

const QString kLong = QStringLiteral("A fairly long movie name that will not fit.mp4");
// Covers text that fits, each elide mode, and widths too small even for the ellipsis. The
// non-Latin cases guard the cut position: a cut inside a surrogate pair would leave an invalid
// string, and one before a combining mark would strip the accent from its letter.
INSTANTIATE_TEST_SUITE_P(
    Cases, ElidedLineCut,
    testing::Values(ElideCase{"Fits", QStringLiteral("Movie 12"), 200, Qt::ElideMiddle},
                    ElideCase{"Middle", kLong, 120, Qt::ElideMiddle},
                    ElideCase{"MiddleNarrow", kLong, 30, Qt::ElideMiddle},
                    ElideCase{"Right", kLong, 120, Qt::ElideRight}, ElideCase{"Left", kLong, 120, Qt::ElideLeft},
                    ElideCase{"DateTime", QStringLiteral("2023/11/14 22:13:20"), 84, Qt::ElideMiddle},
                    ElideCase{"NarrowerThanEllipsis", kLong, 3, Qt::ElideMiddle},
                    ElideCase{"OneCharacter", QStringLiteral("W"), 2, Qt::ElideMiddle},
                    ElideCase{"Combining", QStringLiteral("Cafe\u0301 cre\u0300me bru\u0302le\u0301e"), 70,
                              Qt::ElideMiddle},
                    ElideCase{"Japanese",
                              QStringLiteral("\u5199\u771F\u306E\u30A2\u30EB\u30D0\u30E0\u3068\u52D5"
                                             "\u753B\u306E\u4E00\u89A7"),
                              80, Qt::ElideMiddle},
                    ElideCase{"SurrogatePairs", QStringLiteral("Trip \U0001F600\U0001F601\U0001F602 summer 2023"), 70,
                              Qt::ElideRight},
                    ElideCase{"RightToLeft",
                              QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD "
                                             "\u05E9\u05DC\u05D5\u05DD"),
                              40, Qt::ElideMiddle}),
    [](const testing::TestParamInfo<ElideCase>& info) { return info.param.name; });

// An elided line looks as QPainter draws Qt's elided string.
TEST(ElidedText, DrawsAsThePainterDrawsTheElidedString)
{
    const QFont font = testFont();
    // Leaves a white margin inside the 130 by 34 image: the rectangle covers x 4 to 113 and y 2 to
    // 31. Text shifted or spilling over an edge therefore still shows up in the comparison.
    const QRect rect(4, 2, 110, 30);
    for (Qt::TextElideMode mode : {Qt::ElideMiddle, Qt::ElideRight, Qt::ElideLeft}) {
        const QImage ours = painted({130, 34}, font, [&](QPainter& painter) {
            drawElidedText(&painter, rect, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Holiday 2023 beach.mov"),
                           mode);
        });
        const QImage qt = painted({130, 34}, font, [&](QPainter& painter) {
            painter.drawText(
                rect, Qt::AlignLeft | Qt::AlignVCenter,
                painter.fontMetrics().elidedText(QStringLiteral("Holiday 2023 beach.mov"), mode, rect.width()));
        });
        // QImage equality compares pixels, so even a shift of one pixel or different antialiasing
        // fails.
        EXPECT_EQ(ours, qt) << "mode " << mode;
    }
}

// A cell drawn through the cache looks as it does without it, after its
// text, its width or the font changed.
TEST(ElidedTextCache, FollowsTextWidthAndFont)
{
    ElidedTextCache cache;
    QFont font = testFont();
    // Captures the font by reference, so the later size change applies to the draws after it. A
    // null cache gives the reference picture.
    const auto draw = [&](const QString& text, int width, ElidedTextCache* through) {
        return painted({200, 30}, font, [&](QPainter& painter) {
            drawElidedText(&painter, QRect(0, 0, width, 30), Qt::AlignLeft | Qt::AlignVCenter, text, Qt::ElideMiddle,
                           through);
        });
    };
    const QString first = QStringLiteral("IMG_0001 from the first day.JPG");
    const QString second = QStringLiteral("IMG_0002 from the second day.JPG");
    const QImage firstWide = draw(first, 180, &cache);
    EXPECT_EQ(firstWide, draw(first, 180, nullptr));
    EXPECT_EQ(cache.size(), 1);
    EXPECT_EQ(draw(first, 180, &cache), firstWide);
    // Drawing the same text at the same width and font again must reuse the entry, not add one.
    EXPECT_EQ(cache.size(), 1);

    const QImage secondWide = draw(second, 180, &cache);
    // Two checks are needed: this one shows that the old line was not drawn again, the next that
    // the new one is right.
    EXPECT_NE(secondWide, firstWide);
    EXPECT_EQ(secondWide, draw(second, 180, nullptr));

    const QImage firstNarrow = draw(first, 90, &cache);
    EXPECT_NE(firstNarrow, firstWide);
    EXPECT_EQ(firstNarrow, draw(first, 90, nullptr));

    font.setPixelSize(17);
    const QImage firstLarger = draw(first, 180, &cache);
    EXPECT_NE(firstLarger, firstWide);
    EXPECT_EQ(firstLarger, draw(first, 180, nullptr));
    // Four different combinations of text, width and font have gone through the cache by now, yet
    // one entry is expected, so lines shaped for the old font must not stay behind.
    EXPECT_EQ(cache.size(), 1);
}

TEST(ElidedTextCache, KeepsAtMostItsCapacity)
{
    ElidedTextCache cache;
    const QFont font = testFont();
    painted({100, 20}, font, [&](QPainter& painter) {
        // Each number is a new text, so this asks for 50 entries more than fit. The exact
        // comparison below requires the cache to be full still, which emptying it on overflow
        // would not generally satisfy.
        for (int i = 0; i < ElidedTextCache::Capacity + 50; ++i)
            drawElidedText(&painter, QRect(0, 0, 100, 20), Qt::AlignLeft, QString::number(i), Qt::ElideMiddle, &cache);
    });
    EXPECT_EQ(cache.size(), ElidedTextCache::Capacity);
}

} // namespace
