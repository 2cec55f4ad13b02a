#pragma once

// The main window's title bar until the full one is in place: the product
// name and a close button. Pressing the left button on it drags the window.

#include "DrawLineWidget.h"

class QPushButton;

class CTitleBar : public CDrawLineWidget
{
    Q_OBJECT

public:
    explicit CTitleBar(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void execCommand(int command);
    void showBackButton(bool show);
    void setBackEnabled(bool enabled);

signals:
    void closeWindow();
    void sigBack();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    class QLabel* m_title;
    QPushButton* m_back;
    QPoint m_dragOffset;
};
