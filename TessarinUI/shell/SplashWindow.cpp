#include "shell/SplashWindow.h"

#include "core/settings/ResourceFiles.h"
#include "widgets/Box.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPixmap>

SplashWindow::SplashWindow(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setFixedSize(700, 490);
    auto* outer = new CVBox;
    setLayout(outer);
    outer->setContentsMargins(0, 211, 0, 0);
    auto* textBox = new CVBox;
    textBox->setContentsMargins(16, 0, 0, 0);
    textBox->addWidget(new QLabel(QObject::tr("Launching, please wait..."), this));
    outer->addLayout(textBox);
    outer->addSpacer(0, 0);
    auto* movieLabel = new QLabel(this);
    m_movie = new QMovie(resPath(QStringLiteral("../res/main/startup.gif")), QByteArray(), movieLabel);
    movieLabel->setMovie(m_movie);
    outer->addWidget(movieLabel);
    m_movie->start();
}

void SplashWindow::initEnd(qulonglong result)
{
    m_result = result;
    // A fast start-up ends the splash before the window system has mapped
    // it; its focus request would then reach an unmapped window, which an X
    // server refuses (BadMatch on SetInputFocus). Let the mapping finish first.
    if (isVisible())
        QGuiApplication::sync();
    done(static_cast<int>(static_cast<quint32>(result)));
}

void SplashWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, QPixmap(resPath(QStringLiteral("../res/main/startup.png"))));
}
