/*
 * Checks the check box, the radio buttons and the clickable labels through simulated mouse events,
 * painted pixels and computed sizes. A check box here changes on the press rather than on a
 * completed click, and a recording parent shows whether the press travels on. The radio button is
 * a wrapper around an inner button and a text label, so the tests click the label and look at the
 * state of the whole. Picture sizes and colours are chosen so that each state can be told from the
 * others.
 */
#include "PlaceholderRes.h"
#include "widgets/CheckBox.h"
#include "widgets/ClickLabels.h"
#include "widgets/RadioButton.h"

#include <QButtonGroup>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Records the presses that reach it.
class PressRecorder : public QWidget
{
public:
    // Qt offers a mouse press to the parent only when the child has ignored it, so a count of 1
    // means that the child handled the press and still let it through.
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

struct PressCase
{
    Qt::CheckState start;
    Qt::MouseButton button;
    bool pressToggles;
    Qt::CheckState end;
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay beside
// PressCase. It makes a failing row readable.
void PrintTo(const PressCase& c, std::ostream* os)
{
    *os << "start" << c.start << "_button" << c.button << "_toggles" << c.pressToggles;
}

class CheckBoxPress : public testing::TestWithParam<PressCase>
{
};

TEST_P(CheckBoxPress, TogglesOnLeftPressAndPassesItOn)
{
    const PressCase c = GetParam();
    PressRecorder parent;
    auto* box = new CCheckBox(QStringLiteral("Select all"), &parent);
    box->setTristate(true);
    box->setCheckState(c.start);
    box->setPressToggles(c.pressToggles);
    box->resize(120, 20);
    parent.resize(200, 40);
    parent.show();
    QSignalSpy changed(box, &QCheckBox::stateChanged);
    QSignalSpy clicked(box, &QCheckBox::clicked);

    // This sends a press and a release. The state changes on the press, and the release must not
    // complete a click, which is why clicked stays at 0 in every row.
    QTest::mouseClick(box, c.button, {}, QPoint(5, 10));
    EXPECT_EQ(box->checkState(), c.end);
    EXPECT_EQ(changed.count(), c.start == c.end ? 0 : 1);
    // Rows that leave the state alone emit no change, and at(0) on an empty spy would be out of
    // range.
    if (!changed.isEmpty()) {
        EXPECT_EQ(changed.at(0).at(0).toInt(), static_cast<int>(c.end));
    }
    EXPECT_EQ(clicked.count(), 0);
    // The parent gets the press only in the rows where a left press is allowed to toggle; a right
    // press changes nothing and is not passed on.
    EXPECT_EQ(parent.presses, c.button == Qt::LeftButton && c.pressToggles ? 1 : 0);
}

// A stock tristate box would step from unchecked to partially checked. Here a press goes from
// unchecked or partial to checked, and from checked to unchecked, so the partial state comes from
// code and not from the user. The last row switches press toggling off and expects no change.
INSTANTIATE_TEST_SUITE_P(Table, CheckBoxPress,
                         testing::Values(PressCase{Qt::Unchecked, Qt::LeftButton, true, Qt::Checked},
                                         PressCase{Qt::PartiallyChecked, Qt::LeftButton, true, Qt::Checked},
                                         PressCase{Qt::Checked, Qt::LeftButton, true, Qt::Unchecked},
                                         PressCase{Qt::Unchecked, Qt::RightButton, true, Qt::Unchecked},
                                         PressCase{Qt::PartiallyChecked, Qt::LeftButton, false, Qt::PartiallyChecked}));

TEST(CheckBox, LongTextIsElidedInTheMiddleUnlessFull)
{
    // The text begins with "Beg" and ends with "end", so both ends can be recognised after the
    // middle has been cut out.
    const QString text = QStringLiteral("Beginning of a very long description that cannot fit at all end");
    CCheckBox box(text, nullptr);
    const QString shown = box.paintedText(100);
    EXPECT_EQ(shown, box.fontMetrics().elidedText(text, Qt::ElideMiddle, 100));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Beg")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("end")));
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    box.setFullText(true);
    EXPECT_EQ(box.paintedText(100), text);
}

TEST(CheckBox, PaintsTheStateImageGreyedWhenDisabled)
{
    PlaceholderRes res;
    // Each state gets a picture of its own colour, so a single pixel tells which one was painted.
    res.addImage(QStringLiteral("widgets/Unselected.png"), Qt::white);
    res.addImage(QStringLiteral("widgets/HalfSelected.png"), PlaceholderRes::hover);
    res.addImage(QStringLiteral("widgets/Selected.png"), PlaceholderRes::normal);
    CCheckBox box(QString(), nullptr);
    box.setTristate(true);
    box.resize(40, 20);
    auto imagePixel = [&] { return box.grab().toImage().pixelColor(2 + 8, 10); };

    EXPECT_EQ(imagePixel(), QColor(Qt::white));
    box.setCheckState(Qt::PartiallyChecked);
    EXPECT_EQ(imagePixel(), PlaceholderRes::hover);
    box.setCheckState(Qt::Checked);
    EXPECT_EQ(imagePixel(), PlaceholderRes::normal);

    box.setEnabled(false);
    const QColor greyed = imagePixel();
    EXPECT_NE(greyed, PlaceholderRes::normal);
    // Equal channels mean that the colour has been taken out, whatever shade of grey the
    // conversion gives.
    EXPECT_TRUE(greyed.red() == greyed.green() && greyed.green() == greyed.blue());
}

TEST(RadioButton, LabelClickChecksAndGroupKeepsTheCheckedOne)
{
    QWidget window;
    auto* first = new CRadioButton(QStringLiteral("first"), &window);
    auto* second = new CRadioButton(QStringLiteral("second"), &window);
    QButtonGroup group;
    // The group is exclusive by default, and that is what unchecks the first button when the
    // second is chosen. The inner buttons join it, not the wrappers.
    group.addButton(first->radioButton());
    group.addButton(second->radioButton());
    window.show();
    QSignalSpy toggled(first, &CRadioButton::toggled);

    QTest::mouseClick(first->textLabel(), Qt::LeftButton);
    EXPECT_TRUE(first->isChecked());
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_TRUE(toggled.at(0).at(0).toBool());

    // Clicking the label of the checked button again must not uncheck it; the label has to behave
    // like the button it belongs to.
    QTest::mouseClick(first->textLabel(), Qt::LeftButton);
    EXPECT_TRUE(first->isChecked());

    QTest::mouseClick(second->textLabel(), Qt::LeftButton);
    EXPECT_TRUE(second->isChecked());
    EXPECT_FALSE(first->isChecked());
}

// The label takes the width beside the button as the style draws it, to the
// widget's right edge: with a 15-pixel indicator and nothing after it, 185 of
// 200 pixels; beside the button as the program styles it, what that leaves.
TEST(RadioButton, LabelTakesTheWidthBesideTheIndicator)
{
    struct Case
    {
        const char* what;
        const char* buttonStyle; // none: as the radio button styles it
        int labelWidth; // 0: whatever the button leaves
    };
    const Case cases[] = {
        {"a 15-pixel indicator",
         "QRadioButton#CRadioButton { spacing: 0px; } QRadioButton#CRadioButton::indicator { width: 15px; height: 15px; }",
         185},
        {"the program's button", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto* radio = new CRadioButton(QStringLiteral("Transcode videos"), &window);
        if (c.buttonStyle)
            radio->radioButton()->setStyleSheet(QString::fromLatin1(c.buttonStyle));
        window.show();
        radio->resize(200, 40);
        // Laid out again for the label's new width.
        QCoreApplication::processEvents();
        const QRect label = radio->textLabel()->geometry();
        // Zero switches this check off, because the width left by the program's own style is not
        // fixed here. The relations below hold for both rows.
        if (c.labelWidth) {
            EXPECT_EQ(label.width(), c.labelWidth);
        }
        // The minimum width follows the width actually given, so the wrapped text is laid out for
        // that width.
        EXPECT_EQ(radio->textLabel()->minimumWidth(), label.width());
        // QRect::right() is left + width - 1, so the first free column is one further. With a
        // 15-pixel button the label covers columns 15 to 199, which is 185 pixels.
        EXPECT_GE(label.left(), radio->radioButton()->geometry().right() + 1) << "beside the button";
        EXPECT_EQ(label.right(), radio->width() - 1) << "to the widget's right edge, not past it";
        EXPECT_TRUE(radio->textLabel()->wordWrap());
    }
}

TEST(CustomRadioBtn, SizeHintFitsPictureAndText)
{
    PlaceholderRes res;
    // The two pictures differ in both directions, so the hint must come from the picture of the
    // current state. The tall one can set the height, while the 4-pixel one leaves it to the text.
    res.addImage(QStringLiteral("radiobtn_unsel.png"), Qt::white, 14, 30);
    res.addImage(QStringLiteral("radiobtn_sel.png"), Qt::black, 18, 4);
    CustomRadioBtn radio(QStringLiteral("Bookmark"), nullptr);
    const QFontMetrics metrics(radio.font());
    const int textWidth = metrics.horizontalAdvance(QStringLiteral("Bookmark"));
    // The width is the picture, the text and 10 pixels more; the height is the larger of picture
    // and text.
    EXPECT_EQ(radio.sizeHint(), QSize(14 + textWidth + 10, qMax(30, metrics.height())));
    radio.setChecked(true);
    EXPECT_EQ(radio.sizeHint(), QSize(18 + textWidth + 10, qMax(4, metrics.height())));
}

TEST(ClickLabels, ClickableLabelNeedsAPicture)
{
    QWidget window;
    auto* label = new ClickableQLabel(&window);
    label->resize(20, 20);
    window.show();
    QSignalSpy clicked(label, &ClickableQLabel::clicked);

    QTest::mousePress(label, Qt::LeftButton);
    // A null pixmap counts as no picture, just like a label that was never given one.
    label->setPixmap(QPixmap());
    QTest::mousePress(label, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 0);

    QPixmap arrow(8, 8);
    arrow.fill(Qt::black);
    label->setPixmap(arrow);
    // The signal comes on the press, without a release, and for the right button too.
    QTest::mousePress(label, Qt::RightButton);
    EXPECT_EQ(clicked.count(), 1);
}

TEST(ClickLabels, ReleaseLabelClicksOnLeftButtonOnly)
{
    QWidget window;
    auto* label = new IMClickLabel;
    label->setParent(&window);
    window.show();
    QSignalSpy clicked(label, &IMClickLabel::clicked);
    QTest::mouseRelease(label, Qt::RightButton);
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseRelease(label, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

TEST(ClickLabels, ElidedTextKeepsTheFullTextAsToolTip)
{
    QLabel label;
    const QString shortText = QStringLiteral("iPhone");
    const QString longText = QStringLiteral("A device name far too long for the narrow space given");
    // Four pixels of slack let the short text fit for certain, while the long one is far wider.
    const int width = QFontMetrics(label.font()).horizontalAdvance(shortText) + 4;

    // An old tool tip is set first, to show that it is removed when the text fits and needs none.
    label.setToolTip(QStringLiteral("stale"));
    setElidedText(&label, shortText, Qt::ElideRight, width);
    EXPECT_EQ(label.text(), shortText);
    EXPECT_TRUE(label.toolTip().isEmpty());

    setElidedText(&label, longText, Qt::ElideRight, width);
    EXPECT_EQ(label.text(), QFontMetrics(label.font()).elidedText(longText, Qt::ElideRight, width));
    EXPECT_NE(label.text(), longText);
    EXPECT_EQ(label.toolTip(), longText);

    // A null label must be accepted; the test passes here simply by getting through the call.
    setElidedText(nullptr, longText, Qt::ElideRight, width);
}

} // namespace
