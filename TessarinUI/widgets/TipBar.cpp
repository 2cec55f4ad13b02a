#include "widgets/TipBar.h"

#include "widgets/Box.h"

#include <QLabel>
#include <QPainter>

CTipBar::CTipBar(int type, QWidget* parent) : CDrawLineWidget(parent), m_label(new QLabel(this)), m_type(type)
{
    setFixedHeight(32);
    auto* layout = new CHBox;
    layout->setContentsMargins(12, 0, 12, 0);
    layout->addWidget(m_label);
    setLayout(layout);
}

void CTipBar::setTip(const QString& text, int kind)
{
    m_label->setText(text);
    m_kind = kind;
    update();
}

QString CTipBar::tipText() const
{
    return m_label->text();
}

void CTipBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_kind != 0 ? QColor(254, 252, 232) : QColor(223, 246, 239));
    painter.drawRect(rect());
}

CLowVersionTipBar::CLowVersionTipBar(QWidget* parent) : CTipBar(0, parent)
{
    retranslate();
    setStyleSheet(QStringLiteral("QWidget{color: rgb(253, 123, 0);}"));
}

void CLowVersionTipBar::retranslate()
{
    setTip(QObject::tr("Support iOS 8.0 and higher version only"), 1);
}
