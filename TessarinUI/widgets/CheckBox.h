#pragma once

#include <QCheckBox>

// Check box painted with the program's three state images (the style's indicator
// when image mode is off) that toggles on a left-button press: a partly checked
// box becomes checked. The press goes on to the parent; users follow
// stateChanged(int), clicked() is never emitted.
class CCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    CCheckBox(const QString& text, QWidget* parent);

    void setImageMode(bool on);
    void setFullText(bool on);
    void setPressToggles(bool on) { pressToggles = on; }

    // The text as painted into the given width (elided in the middle unless full).
    QString paintedText(int width) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool imageMode = true;
    bool fullText = false;
    bool pressToggles = true;
};
