#pragma once

// The letter index on the left of the contacts table: one button per letter
// 'A' to 'Z' and '#', disabled until the table has a heading for the letter.
// A click selects exactly its button and announces the letter.
// GUI thread only.

#include "widgets/DrawLineWidget.h"
#include "widgets/PushButton.h"

#include <QChar>
#include <QMap>

class CIndexSelectorBtn : public CIdBtn
{
    Q_OBJECT

public:
    CIndexSelectorBtn(const QString& text, QWidget* parent);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected = false;
};

class CIndexSelector : public CDrawLineWidget
{
    Q_OBJECT

public:
    static constexpr QChar OtherLetter = QLatin1Char('#');
    static constexpr int ButtonHeight = 20;
    static constexpr int MinButtonHeight = 14;

    explicit CIndexSelector(QWidget* parent = nullptr);

    // Enables the letter's button, when there is one.
    void enableLetter(QChar letter);
    // Every button disabled and none selected.
    void resetLetters();
    CIndexSelectorBtn* button(QChar letter) const { return m_buttons.value(letter); }

signals:
    void sigIndexSelected(QChar letter);

private slots:
    void onIndexBtnClicked();

private:
    QMap<QChar, CIndexSelectorBtn*> m_buttons;
};
