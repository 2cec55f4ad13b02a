#pragma once

// The About popup: logo, product name, version (with a "Beta" badge for beta
// builds), the maker's logo, link and legal notice.

#include "widgets/PopupWindow.h"

#include <QColor>
#include <QLabel>

// True when the setting "isBetaVersion" is exactly "YES".
bool isBetaBuild();

// A label that paints its text centred on a rounded, filled background.
class CRoundLabel : public QLabel
{
    Q_OBJECT
public:
    CRoundLabel(const QString& text, QWidget* parent);

    void setRadius(int x, int y);
    void setColors(const QColor& text, const QColor& background);
    QColor textColour() const { return textColor; }
    QColor backgroundColour() const { return backgroundColor; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int xRadius = 2;
    int yRadius = 2;
    QColor textColor{255, 255, 255, 255};
    QColor backgroundColor{253, 122, 0, 255};
};

class CAboutWindow : public PopupWindow
{
    Q_OBJECT
public:
    explicit CAboutWindow(QWidget* parent);

public slots:
    void OkClicked();

private:
    void buildUi();
};
