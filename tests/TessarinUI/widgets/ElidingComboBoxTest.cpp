// The combo box that elides its current entry: what it paints is the entry
// elided to the room beside its icon; short entries and the list stay whole,
// and entries that share their start still read apart.

#include "widgets/ElidingComboBox.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QPixmap>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

QImage painted(QComboBox& box)
{
    box.resize(120, 36);
    return box.grab().toImage();
}

TEST(ElidingComboBox, PaintsAWideEntryElidedAndKeepsItWhole)
{
    QPixmap icon(24, 24);
    icon.fill(Qt::blue);
    CElidingComboBox box;
    box.resize(120, 36);
    box.setIconSize(QSize(24, 24));
    box.addItem(QIcon(icon), QStringLiteral("PC"));
    box.addItem(QIcon(icon), QStringLiteral("Demo iPhone of a long name"));

    EXPECT_EQ(box.shownText(), QStringLiteral("PC")) << "what fits is shown whole";
    box.setCurrentIndex(1);
    const QString shown = box.shownText();
    ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(box.currentText().startsWith(shown.chopped(1)));
    EXPECT_EQ(box.itemText(1), QStringLiteral("Demo iPhone of a long name"));

    // The box paints exactly what a plain box paints for the elided text.
    QComboBox plain;
    plain.setIconSize(QSize(24, 24));
    plain.addItem(QIcon(icon), shown);
    EXPECT_EQ(painted(box), painted(plain));
    QComboBox cut;
    cut.setIconSize(QSize(24, 24));
    cut.addItem(QIcon(icon), box.currentText());
    EXPECT_NE(painted(box), painted(cut)) << "a plain box cuts the text off";
}

QPixmap blueSquare()
{
    QPixmap icon(24, 24);
    icon.fill(Qt::blue);
    return icon;
}

// Whether the parts of shown between its ellipses are pieces of whole, in order.
bool readsAsPartsOf(const QString& shown, const QString& whole)
{
    int at = 0;
    for (const QString& part : shown.split(QChar(0x2026), Qt::SkipEmptyParts)) {
        at = whole.indexOf(part, at);
        if (at < 0)
            return false;
        at += part.size();
    }
    return true;
}

// The tooltip a pause of the pointer over the box shows; empty for none.
QString tooltipOf(CElidingComboBox& box)
{
    QToolTip::hideText();
    QHelpEvent pause(QEvent::ToolTip, QPoint(10, 10), box.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(&box, &pause);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// Entries that share their start, their end or both: the box is as wide as
// the widest within its range, shows each entry whole when it fits, and
// otherwise elided so that no two entries look alike, with the whole text as
// its tooltip.
TEST(ElidingComboBox, EntriesThatShareTheirStartStayApart)
{
    struct Case
    {
        const char* what;
        QStringList names;
        bool fit;
    };
    const Case cases[] = {
        {"two demo devices", {"Demo iPhone", "Demo iPad"}, true},
        {"long names that differ early",
         {"Anna's iPhone 15 Pro Max of the design studio in Hamburg",
          "Anna's iPad Pro of the design studio in Hamburg"},
         false},
        {"long names that differ near the end",
         {"Anna's iPhone of the design studio, second floor", "Anna's iPhone of the design studio, third floor"},
         false},
        {"one name the start of the other",
         {"Office iPhone of the sales team in Hamburg", "Office iPhone of the sales team in Hamburg (2)"},
         false},
        {"long names that differ only in the middle",
         {"The sales and marketing team's iPhone 12 of the northern region in Hamburg",
          "The sales and marketing team's iPhone 13 of the northern region in Hamburg"},
         false},
    };
    constexpr int Narrowest = 120;
    constexpr int Widest = 280;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CElidingComboBox box;
        box.setIconSize(QSize(24, 24));
        box.setWidthRange(Narrowest, Widest);
        box.addItem(QIcon(blueSquare()), QStringLiteral("PC"));
        for (const QString& name : c.names)
            box.addItem(QIcon(blueSquare()), name);
        box.resize(box.sizeHint());
        EXPECT_GE(box.width(), Narrowest);
        EXPECT_LE(box.width(), Widest);
        QStringList shown;
        for (int row = 1; row < box.count(); ++row) {
            box.setCurrentIndex(row);
            const QString text = box.shownText();
            shown << text;
            EXPECT_LE(box.fontMetrics().horizontalAdvance(text) + 24, box.width()) << text.toStdString();
            if (c.fit) {
                EXPECT_EQ(text, box.currentText());
                EXPECT_EQ(tooltipOf(box), QString()) << "nothing to add to a whole name";
            } else {
                EXPECT_NE(text, box.currentText());
                EXPECT_TRUE(readsAsPartsOf(text, box.currentText())) << text.toStdString();
                EXPECT_EQ(tooltipOf(box), box.currentText());
            }
        }
        EXPECT_NE(shown.at(0), shown.at(1)) << shown.at(0).toStdString();
        if (c.fit) {
            EXPECT_LT(box.width(), Widest) << "no wider than its names";
        } else {
            EXPECT_EQ(box.width(), Widest);
        }
    }
}

} // namespace
