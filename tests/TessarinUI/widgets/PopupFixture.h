#pragma once

#include "PlaceholderRes.h"

#include <QColor>
#include <QWidget>

#include <gtest/gtest.h>

class QLabel;

// A private installation with the popups' pictures (one colour each) and the
// product name "Tessarin", and a shown window to open popups over.
class PopupFixture : public testing::Test
{
protected:
    PopupFixture();

    // The colour at the centre of the picture a label shows.
    static QColor pictureColour(const QLabel* label);

    static const QColor alertColour, infoColour, warningColour;

    PlaceholderRes res;
    QWidget window;
};
