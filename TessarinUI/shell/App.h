#pragma once

// The application object; it adds nothing to QApplication's behaviour.

#include <QApplication>
#include <QProxyStyle>

class CApp : public QApplication
{
    Q_OBJECT

public:
    CApp(int& argc, char** argv);
};

// A drawing hook for item views that draws items without their keyboard-focus
// state. Nothing installs it by default.
class CNoFocusRectStyle : public QProxyStyle
{
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};
