#pragma once

#include <QLabel>

// Label that emits clicked() on a left-button release.
class IMClickLabel : public QLabel
{
    Q_OBJECT
public:
    IMClickLabel() = default;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// Label that emits clicked() on a press of any button while it shows a picture.
class ClickableQLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ClickableQLabel(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// Sets the label's text elided to width; the tool tip holds the full text when
// it had to be shortened and is empty otherwise.
void setElidedText(QLabel* label, const QString& text, Qt::TextElideMode mode, int width);
