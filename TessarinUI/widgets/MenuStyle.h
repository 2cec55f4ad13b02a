#pragma once

// The look of the program's drop-down menus: 24-pixel small icons
// (QTMyIconStyle) and the menu style sheet of the category menus.

#include <QProxyStyle>

class QWidget;

// A proxy over the application's style whose small icons are 24 pixels.
class QTMyIconStyle : public QProxyStyle
{
public:
    QTMyIconStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};

// Gives menu the 24-pixel icon style and the menu style sheet; nothing for
// null. One style object serves every menu for as long as the application runs.
void applyMenuStyle(QWidget* menu);
