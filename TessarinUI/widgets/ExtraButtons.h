#pragma once

#include "widgets/IconButton.h"

class QMenu;

// Icon of two modes: paths[0] normal, paths[1] disabled.
QIcon makeTwoModeIcon(const QStringList& paths);
// 1 disabled (or no widget), else 3 sunken, 2 mouse over, 0 otherwise.
int iconModeIndex(const QWidget* widget, QStyle::State state);

// Light-blue panel button of a device: icon, divider, text, and a drop-down
// menu that opens below it, 150 pixels in from its left edge.
class CDeviceViewBtn : public CIdBtn
{
    Q_OBJECT
public:
    explicit CDeviceViewBtn(QWidget* parent = nullptr);

    void setDropMenu(QMenu* menu) { dropMenu = menu; }
    // Where the menu opens, in global coordinates.
    QPoint menuPoint() const;
    QSize sizeHint() const override { return QSize(382, 74); }

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void onClicked();

private:
    QMenu* dropMenu = nullptr;
};

// Icon and elided text side by side in a rounded frame coloured by state.
class CIconTextBtn : public CIconButton
{
    Q_OBJECT
public:
    using CIconButton::CIconButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Rounded button with icon and text: orange filled, or white with a blue
// gradient border.
class ColorfulIconButton : public CPushButton
{
public:
    ColorfulIconButton(const QString& text, bool orange, QWidget* parent);

    // Text + icon + margins (10 each side) + 12 between them.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool orange;
};
