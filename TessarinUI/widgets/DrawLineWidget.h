#pragma once

#include <QBrush>
#include <QPen>
#include <QWidget>
#include <string>

// Widget base of pages, panels and in-window dialogs: paints an optional rounded
// background and any of its four border lines, reports a left-button release as
// clicked(), and records one usage action when the main window closes while the
// widget is on screen.
class CDrawLineWidget : public QWidget
{
    Q_OBJECT
public:
    // Border line bits of setBorderLines.
    enum
    {
        LineLeft = 1,
        LineRight = 2,
        LineTop = 4,
        LineBottom = 8,
        AllLines = 15
    };

    explicit CDrawLineWidget(QWidget* parent = nullptr);

    void setBorderLines(int mask);
    void setPenBrush(const QPen& pen, const QBrush& brush);
    const QPen& pen() const { return linePen; }
    const QBrush& brush() const { return backgroundBrush; }
    // No repaint: set before the widget is shown.
    void setCornerRadius(int xRadius, int yRadius);

    // Records (usageCategory, usageAction, usageValue) when visible and categorised.
    virtual void writeCloseAction();

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // Set by subclasses in their constructors; an empty category records nothing.
    std::wstring usageCategory;
    std::wstring usageAction = L"close";
    qint64 usageValue = 1;

private slots:
    void onAboutToQuit();

private:
    void followMainWindowQuit();

    int borderLines = 0;
    QPen linePen{Qt::lightGray, 1, Qt::SolidLine};
    QBrush backgroundBrush;
    bool quitConnected = false;
    int xRadius = 0;
    int yRadius = 0;
};
