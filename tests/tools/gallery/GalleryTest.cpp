/*
 * Shows the gallery, grabs the whole window and each section as images, and counts distinct
 * colours to tell drawn widgets from blank areas.
 */
#include "Gallery.h"

#include <QImage>
#include <QLabel>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace {

int distinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

TEST(Gallery, RendersEverySectionOffscreen)
{
    WidgetGallery gallery;
    gallery.show();
    QTest::qWait(200); // let the busy animations show a few frames

    const QImage whole = gallery.grab().toImage();
    ASSERT_FALSE(whole.isNull());
    EXPECT_GT(whole.width(), 400);
    EXPECT_GT(whole.height(), 400);
    EXPECT_GT(distinctColours(whole), 50);

    // One for each section() call in the WidgetGallery constructor; adding a section there means
    // raising this number.
    ASSERT_EQ(gallery.sections().size(), 9);
    for (QWidget* section : gallery.sections()) {
        const QImage drawn = section->grab().toImage();
        // More than 8 colours are required; the caption is printed to name the failing section.
        EXPECT_GT(distinctColours(drawn), 8) << section->findChild<QLabel*>()->text().toStdString();
    }
}

} // namespace
