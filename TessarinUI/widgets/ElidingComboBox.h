#pragma once

// CElidingComboBox: a combo box as wide as its widest entry, within a
// minimum and a maximum width. An entry that does not fit shows elided so
// that it still reads apart from the other entries: cut at its end when its
// start tells it apart ("Demo iPh…" beside "Demo iPa…"), else in its middle
// when its end does ("Demo…Work" beside "Demo…Home"), else from a little
// before where it differs ("…ne 12 Pro…" beside "…ne 13 Pro…"); the box then
// gives the whole text as its tooltip. The entries keep their whole texts;
// the drop-down list elides them in the middle when it must.

#include <QComboBox>

class CElidingComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit CElidingComboBox(QWidget* parent = nullptr);

    // The width follows the entries between minimum and maximum.
    void setWidthRange(int minimum, int maximum);
    // The current entry's text as the box shows it.
    QString shownText() const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The width the style leaves the text beside the icon.
    int textWidth() const;
    // The width the box takes besides its text.
    int frameWidth() const;
    // The length of the longest start the current entry shares with another.
    int sharedStart() const;
};
