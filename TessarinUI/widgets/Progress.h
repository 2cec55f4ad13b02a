#pragma once

#include "widgets/DrawLineWidget.h"

#include <QProgressBar>

class CHBox;
class QLabel;

// Flat rounded progress style with a light-blue to violet chunk.
void applyProgressStyle(QWidget* widget, int radius);

class ProgressBar : public QProgressBar
{
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);
    ProgressBar(bool textVisible, QWidget* parent);

    void setRadius(int px);

public slots:
    // A value outside the range is clamped to it; QProgressBar would ignore it and
    // keep showing the previous value.
    void setValue(int value);
};

// A progress bar over a row with an elided description (left) and a blue
// percent text (right), kept vertically centred.
class CProgressWidget : public CDrawLineWidget
{
    Q_OBJECT
public:
    // Bits of setTexts' which.
    enum
    {
        DescriptionText = 1,
        PercentText = 2
    };

    explicit CProgressWidget(QWidget* parent = nullptr);

    // Fixes the bar height; the ends become half-circles.
    void setBarHeight(int px);
    void setTexts(const QString& text, const QString& percentText, int which);
    void setTextVisible(bool visible);
    ProgressBar* progressBar() const { return bar; }

    QLabel* descriptionLabel() const { return textLabel; }
    QLabel* percentTextLabel() const { return percentLabel; }

private:
    ProgressBar* bar;
    QLabel* textLabel;
    QLabel* percentLabel;
    CHBox* labelRow;
};
