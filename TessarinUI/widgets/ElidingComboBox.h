#pragma once

// CElidingComboBox: a combo box that shows its current entry elided ("Demo
// i…") when the entry is wider than the box; the entries keep their whole
// texts, which the drop-down list shows.

#include <QComboBox>

class CElidingComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit CElidingComboBox(QWidget* parent = nullptr);

    // The current entry's text as the box shows it.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The width the style leaves the text beside the icon.
    int textWidth() const;
};
