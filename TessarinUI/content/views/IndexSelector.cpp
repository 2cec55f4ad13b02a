/*
 * Shows a column of letter buttons, A to Z and a last one for everything else, and reports the one
 * clicked. All start disabled; the owner enables those that have entries and calls resetLetters
 * before filling in a new set. Each button paints itself from its enabled, selected and hover
 * state, while the selector keeps at most one highlighted on a click.
 */
#include "content/views/IndexSelector.h"

#include "widgets/Box.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace {

const QColor kLineColour(215, 235, 255);

} // namespace

CIndexSelectorBtn::CIndexSelectorBtn(const QString& text, QWidget* parent) : CIdBtn(text, parent)
{
}

void CIndexSelectorBtn::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void CIndexSelectorBtn::paintEvent(QPaintEvent*)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    QBrush brush(Qt::white);
    QPen pen(QColor(75, 67, 77));
    const bool hovered = option.state & QStyle::State_MouseOver;
    // Disabled wins over selected and hovered. Selection fills with the opaque blue, hovering with
    // the same blue at about half opacity.
    if (!isEnabled()) {
        pen = QPen(Qt::lightGray);
    } else if (m_selected || hovered) {
        brush = QColor(87, 186, 253, m_selected ? 255 : 128);
        pen = QPen(Qt::white);
    }
    QPainter painter(this);
    painter.fillRect(rect(), brush);
    QFont letterFont = font();
    letterFont.setPixelSize(14);
    letterFont.setBold(true);
    painter.setFont(letterFont);
    painter.setPen(pen);
    // Raising the top by 4 moves the centred letter up by 2: in a button 20 high the centre goes
    // from 10 to 8.
    const QRect area = rect().adjusted(0, -4, 0, 0);
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignVCenter, text());
    painter.fillRect(QRect(area.right(), area.top(), 1, area.height()), kLineColour);
}

CIndexSelector::CIndexSelector(QWidget* parent) : CDrawLineWidget(parent)
{
    auto* column = new CVBox;
    setLayout(column);
    QString letters;
    for (char c = 'A'; c <= 'Z'; ++c)
        letters.append(QLatin1Char(c));
    letters.append(OtherLetter);
    for (QChar letter : qAsConst(letters)) {
        // Needs no parent here, as addWidget gives it to the selector, whose layout is already
        // set.
        auto* button = new CIndexSelectorBtn(QString(letter), nullptr);
        // The id carries the Latin-1 code, 67 for 'C', which the click handler turns back into the
        // letter.
        button->setId(letter.toLatin1());
        button->setEnabled(false);
        // 28 x 20, lower when the page is too low for all 27 letters, so
        // that '#' stays on screen.
        button->setFixedWidth(28);
        button->setMinimumHeight(MinButtonHeight);
        button->setMaximumHeight(ButtonHeight);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        column->addWidget(button);
        connect(button, &QPushButton::clicked, this, &CIndexSelector::onIndexBtnClicked);
        m_buttons.insert(letter, button);
    }
    setBorderLines(LineRight);
    setPenBrush(QPen(kLineColour), Qt::NoBrush);
}

// A character without a button, such as a lower-case letter, looks up as null and is ignored.
void CIndexSelector::enableLetter(QChar letter)
{
    if (CIndexSelectorBtn* button = m_buttons.value(letter))
        button->setEnabled(true);
}

void CIndexSelector::resetLetters()
{
    for (CIndexSelectorBtn* button : qAsConst(m_buttons)) {
        button->setEnabled(false);
        button->setSelected(false);
    }
}

void CIndexSelector::onIndexBtnClicked()
{
    auto* clicked = qobject_cast<CIndexSelectorBtn*>(sender());
    if (!clicked)
        return;
    // Sent before the highlight moves, so even if a directly connected receiver calls
    // resetLetters, the clicked button ends up selected.
    emit sigIndexSelected(QChar::fromLatin1(static_cast<char>(clicked->id())));
    for (CIndexSelectorBtn* button : qAsConst(m_buttons))
        button->setSelected(button == clicked);
}
