/*
 * Paints a coloured strip behind a CTipLine and, when closable, a button that hides it. setTip()
 * stores the kind that paintEvent() later turns into the background colour, while the text is kept
 * by the line itself. CLowVersionTipBar is a bar with a fixed text and its own text colour.
 */
#include "widgets/TipBar.h"

#include "core/settings/ResourceFiles.h"
#include "widgets/Box.h"
#include "widgets/IconButton.h"
#include "widgets/TipLine.h"

#include <QPainter>

CTipBar::CTipBar(QWidget* parent) : CTipBar(true, parent)
{
}

CTipBar::CTipBar(bool closable, QWidget* parent) : CDrawLineWidget(parent), m_line(new CTipLine(this))
{
    // Taller when a long tip wraps.
    setMinimumHeight(32);
    auto* layout = new CHBox;
    layout->setContentsMargins(12, 4, 12, 4);
    layout->addWidget(m_line, 0, Qt::AlignVCenter);
    layout->addSpacer(0, 0);
    setLayout(layout);
    if (closable) {
        setBorderLines(LineBottom);
        // Normal, disabled, hover and pressed images.
        m_closeButton = new CIconButton({resPath(QStringLiteral("../res/topicons/close.png")),
                                         resPath(QStringLiteral("../res/topicons/close_disable.png")),
                                         resPath(QStringLiteral("../res/topicons/close_hover.png")),
                                         resPath(QStringLiteral("../res/topicons/close_hover.png"))},
                                        this);
        // Added after the spacer, which puts the button at the right end.
        layout->addWidget(m_closeButton, 0);
        connect(m_closeButton, &QPushButton::clicked, this, &CTipBar::onHide);
    }
    connect(m_line, &CTipLine::linkActivated, this, &CTipBar::sigLinkActivated);
}

void CTipBar::setTip(const QString& text, int kind)
{
    m_line->setText(text);
    m_kind = kind;
    // The kind shows only in paintEvent(), so a new one needs a repaint.
    update();
}

QString CTipBar::tipText() const
{
    return m_line->text();
}

void CTipBar::onHide()
{
    hide();
}

void CTipBar::paintEvent(QPaintEvent* event)
{
    {
        // The inner scope ends this painter before the base class paints, as a widget takes one
        // active painter at a time. The background goes first, or it would cover what the base
        // class draws.
        QPainter painter(this);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_kind != 0 ? QColor(254, 252, 232) : QColor(223, 246, 239));
        painter.drawRect(rect());
    }
    CDrawLineWidget::paintEvent(event);
}

CLowVersionTipBar::CLowVersionTipBar(QWidget* parent) : CTipBar(false, parent)
{
    retranslate();
    setStyleSheet(QStringLiteral("QWidget{color: rgb(253, 123, 0);}"));
}

void CLowVersionTipBar::retranslate()
{
    // tr() runs at each call, so calling this again after a language change replaces the text.
    // Kind 1 gives the yellow background.
    setTip(QObject::tr("Support iOS 8.0 and higher version only"), 1);
}
