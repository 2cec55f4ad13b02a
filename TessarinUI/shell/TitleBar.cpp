/*
 * Shows a back button or a title, plus a close button, and lets the mouse drag the surrounding
 * window. The buttons only emit closeWindow and sigBack, so what closing or going back means is
 * left to whoever connects to them.
 */
#include "TitleBar.h"

#include "Box.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

CTitleBar::CTitleBar(QWidget* parent)
    : CDrawLineWidget(parent), m_title(new QLabel(this)), m_back(new QPushButton(QStringLiteral("<"), this))
{
    setObjectName(QStringLiteral("TitleBar"));
    setFixedHeight(40);
    setBorderLines(LineBottom);
    auto* box = new CHBox;
    setLayout(box);
    box->setContentsMargins(12, 0, 8, 0);
    m_back->setToolTip(QObject::tr("Back"));
    m_back->hide();
    box->addWidget(m_back);
    box->addWidget(m_title);
    box->addSpacer(0, 0);
    auto* close = new QPushButton(QString(QChar(0x00D7)), this);
    close->setObjectName(QStringLiteral("TitleClose"));
    close->setFixedSize(32, 28);
    box->addWidget(close);
    connect(close, &QPushButton::clicked, this, &CTitleBar::closeWindow);
    connect(m_back, &QPushButton::clicked, this, &CTitleBar::sigBack);
}

void CTitleBar::setTitle(const QString& title)
{
    m_title->setText(title);
}

void CTitleBar::execCommand(int)
{
    // The commands (menus, language, transcoding) come with the full title bar.
}

void CTitleBar::showBackButton(bool show)
{
    // The two take turns in the same place: exactly one of them is shown after each call.
    m_back->setVisible(show);
    m_title->setVisible(!show);
}

void CTitleBar::setBackEnabled(bool enabled)
{
    m_back->setEnabled(enabled);
}

void CTitleBar::mousePressEvent(QMouseEvent* event)
{
    // Keeps where in the frame the press fell. A press at (510, 320) on a window at (500, 300)
    // stores (10, 20); moving the cursor to (610, 420) then puts the window at (600, 400).
    if (event->button() == Qt::LeftButton)
        m_dragOffset = event->globalPos() - window()->frameGeometry().topLeft();
    CDrawLineWidget::mousePressEvent(event);
}

void CTitleBar::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        window()->move(event->globalPos() - m_dragOffset);
}
