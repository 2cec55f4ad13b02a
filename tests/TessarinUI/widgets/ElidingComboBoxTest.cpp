// The combo box that elides its current entry: what it paints is the entry
// elided to the room beside its icon; short entries and the list stay whole.

#include "widgets/ElidingComboBox.h"

#include <QImage>
#include <QPixmap>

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

} // namespace
