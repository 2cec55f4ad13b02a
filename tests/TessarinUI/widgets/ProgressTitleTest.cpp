/*
 * Checks the progress bar, the progress widget, the two-line title and the scroll bar without any
 * resource folder. Texts are compared with what QFontMetrics gives for the label's own font, so
 * the expected strings follow the font in use, and the scroll bar is judged by pixels of a grabbed
 * picture.
 */
#include "widgets/Progress.h"
#include "widgets/ScrollBar.h"
#include "widgets/TransTitle.h"

#include <QLabel>
#include <QLayout>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

TEST(ProgressBar, ValuesOutsideTheRangeAreClamped)
{
    ProgressBar bar(false, nullptr);
    EXPECT_FALSE(bar.isTextVisible());
    bar.setRange(0, 100);
    // A plain QProgressBar ignores values outside its range, so 150 would leave the 40 set before
    // it. Expecting 100, and 0 for -5, tells clamping from ignoring.
    for (auto [given, shown] : {std::pair{40, 40}, {150, 100}, {-5, 0}, {100, 100}, {0, 0}}) {
        bar.setValue(given);
        EXPECT_EQ(bar.value(), shown) << given;
    }
}

class ProgressWidget : public testing::Test
{
protected:
    void SetUp() override
    {
        // Showing the widget and activating its layout gives the children real widths, which the
        // eliding test measures.
        widget.resize(300, 80);
        widget.show();
        widget.layout()->activate();
    }
    CProgressWidget widget;
};

TEST_F(ProgressWidget, TextBitsChooseTheLabels)
{
    widget.setTexts(QStringLiteral("Copying"), QStringLiteral("10%"), CProgressWidget::PercentText);
    EXPECT_TRUE(widget.descriptionLabel()->text().isEmpty());
    EXPECT_TRUE(widget.percentTextLabel()->text().contains(QStringLiteral("10%")));

    // Without the percent bit the 20% passed along is ignored and the label keeps 10%. The 3
    // further down sets both bits.
    widget.setTexts(QStringLiteral("Copying"), QStringLiteral("20%"), CProgressWidget::DescriptionText);
    EXPECT_EQ(widget.descriptionLabel()->text(), QStringLiteral("Copying"));
    EXPECT_TRUE(widget.percentTextLabel()->text().contains(QStringLiteral("10%")));

    widget.setTexts(QStringLiteral("Done"), QStringLiteral("100%"), 3);
    EXPECT_EQ(widget.descriptionLabel()->text(), QStringLiteral("Done"));
    EXPECT_TRUE(widget.percentTextLabel()->text().contains(QStringLiteral("100%")));
}

TEST_F(ProgressWidget, DescriptionElidedToTheFreeWidth)
{
    // The percent label is filled and laid out first, because its width is taken off the room left
    // for the description.
    widget.setTexts(QString(), QStringLiteral("100%"), CProgressWidget::PercentText);
    widget.layout()->activate();
    const QString text = QString(QStringLiteral("photo_")).repeated(40);
    widget.setTexts(text, QString(), CProgressWidget::DescriptionText);
    const int free = widget.progressBar()->width() - widget.percentTextLabel()->width() - 20;
    const QString expected = QFontMetrics(widget.descriptionLabel()->font()).elidedText(text, Qt::ElideRight, free);
    EXPECT_EQ(widget.descriptionLabel()->text(), expected);
    // Makes sure the 240 characters really were shortened; with a wide enough bar the comparison
    // above would also hold for the full text.
    EXPECT_TRUE(expected.endsWith(QChar(0x2026)));
}

TEST_F(ProgressWidget, BarHeightAndTextVisibility)
{
    widget.setBarHeight(10);
    EXPECT_EQ(widget.progressBar()->height(), 10);
    widget.setBarHeight(1);
    EXPECT_EQ(widget.progressBar()->maximumHeight(), 1);
    widget.setTextVisible(false);
    EXPECT_FALSE(widget.progressBar()->isTextVisible());
    EXPECT_EQ(widget.progressBar()->value(), 0);
}

TEST(TransTitle, TitleElidedSubtitleWrappedByDefault)
{
    // The title is cut in the middle at 950 px and keeps its full text as tool tip, while the
    // subtitle stays whole until setElide() turns shortening on for it. A title that fits must
    // also clear the tool tip, or the old long text would linger there.
    CTransTitle title;
    const QString longText = QStringLiteral("Transfer ").repeated(200);
    title.setText(longText, longText);

    EXPECT_FALSE(title.title()->wordWrap());
    EXPECT_EQ(title.title()->text(), QFontMetrics(title.title()->font()).elidedText(longText, Qt::ElideMiddle, 950));
    EXPECT_EQ(title.title()->toolTip(), longText);
    EXPECT_TRUE(title.subTitle()->wordWrap());
    EXPECT_EQ(title.subTitle()->text(), longText);

    title.setElide(true, true);
    title.setSubTitle(longText);
    EXPECT_NE(title.subTitle()->text(), longText);
    EXPECT_EQ(title.subTitle()->toolTip(), longText);

    title.setTitle(QStringLiteral("Short"));
    EXPECT_EQ(title.title()->text(), QStringLiteral("Short"));
    EXPECT_TRUE(title.title()->toolTip().isEmpty());
}

TEST(TransTitle, LinkSwitchesShorteningOffForGood)
{
    CTransTitle title;
    const QString link = QStringLiteral("See <a href=\"https://help\">help</a>");
    title.setTitle(link);
    EXPECT_TRUE(title.title()->wordWrap());
    EXPECT_EQ(title.title()->text(), link);

    // This text holds no link and would be cut in a fresh title, as the test above shows. That it
    // stays whole proves the earlier link still counts.
    const QString longText = QStringLiteral("Installing ").repeated(200);
    title.setTitle(longText);
    EXPECT_TRUE(title.title()->wordWrap());
    EXPECT_EQ(title.title()->text(), longText);
}

TEST(TransTitle, LinksReportedPerLine)
{
    CTransTitle title;
    QSignalSpy titleLinks(&title, &CTransTitle::sigTitleActivate);
    QSignalSpy subTitleLinks(&title, &CTransTitle::sigSubTitleActivate);

    // Emitting the label's own signal stands in for a click on the link.
    emit title.subTitle()->linkActivated(QStringLiteral("https://help"));
    ASSERT_EQ(subTitleLinks.count(), 1);
    EXPECT_EQ(subTitleLinks.at(0).at(0).toString(), QStringLiteral("https://help"));
    EXPECT_EQ(titleLinks.count(), 0);

    emit title.title()->linkActivated(QStringLiteral("https://title"));
    EXPECT_EQ(titleLinks.count(), 1);
    EXPECT_EQ(subTitleLinks.count(), 1);
}

TEST(ScrollBar, ThinBarDrawnOnlyWithARange)
{
    for (Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
        CScrollBar bar(orientation, nullptr);
        const QSize hint = bar.sizeHint();
        EXPECT_EQ(orientation == Qt::Vertical ? hint.width() : hint.height(), 12);
    }

    CScrollBar bar(Qt::Vertical, nullptr);
    bar.resize(12, 200);
    bar.setRange(0, 100);
    bar.setPageStep(50);
    bar.setValue(0);
    // A page of 50 over a range of 100 makes the handle about 50 / 150, a third of the 200 px, and
    // value 0 puts it at the top. So y = 40 falls on the handle and y = 190 on the track.
    const QImage drawn = bar.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(1, 190), QColor(Qt::white));
    EXPECT_EQ(drawn.pixelColor(6, 40), QColor(Qt::lightGray));

    // With an empty range there is nothing to scroll, and the white track must be gone.
    bar.setRange(0, 0);
    const QImage empty = bar.grab().toImage();
    EXPECT_NE(empty.pixelColor(1, 190), QColor(Qt::white));
}

} // namespace
