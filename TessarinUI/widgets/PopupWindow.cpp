/*
 * Builds the frameless modal popup, its painted title band, and a variant that holds back the
 * device-offline notice while it is on screen. The band minimises, maximises and drags its parent
 * widget directly, but reports a close click by signal, which the popup turns into done(-1). When
 * shown, a popup compares its frame with the primary screen and centres itself if too little of it
 * would be visible. The blocking variant waits in a nested loop inside its offline slot, and both
 * done() and hideEvent() end that wait.
 */
#include "widgets/PopupWindow.h"

#include "core/controller/DevStateNotify.h"
#include "core/settings/ConfigFile.h"
#include "core/settings/ResourceFiles.h"
#include "widgets/Box.h"
#include "widgets/IconButton.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <utility>

QString titleLogoPath()
{
    return resPath(QStringLiteral("../res/titleLogo.png"));
}

QString productDisplayName()
{
    return CConfigFile::value(QStringLiteral("aboutName"));
}

// All three buttons are created whatever the mask says, so the other methods can use them without
// a null check.
PopupWindowTitle::PopupWindowTitle(QWidget* popup, int buttonMask)
    : CDrawLineWidget(popup),
      minButton(new CIconButton(
          stateImagePaths(QStringLiteral("minimize"), QStringLiteral("titleBar"), QStringLiteral("png")), this)),
      maxButton(new CIconButton(this)),
      closeButton(new CIconButton(
          stateImagePaths(QStringLiteral("close"), QStringLiteral("titleBar"), QStringLiteral("png")), this)),
      titleLabel(new QLabel(productDisplayName(), this)),
      maximizeIcon(makeStateIcon(
          stateImagePaths(QStringLiteral("maximize"), QStringLiteral("titleBar"), QStringLiteral("png")))),
      restoreIcon(
          makeStateIcon(stateImagePaths(QStringLiteral("restore"), QStringLiteral("titleBar"), QStringLiteral("png"))))
{
    setFixedHeight(33);

    auto* logo = new CIconButton(this);
    logo->setIcon(QIcon(titleLogoPath()));
    titleLabel->setObjectName(QStringLiteral("PopupWindowTitle"));
    titleLabel->setStyleSheet(
        QStringLiteral("QLabel#PopupWindowTitle { color: rgb(255, 255, 255); font-size: 14px; }"));

    maxButton->setIcon(maximizeIcon);
    closeButton->setObjectName(QStringLiteral("PopupWindow_CloseButton"));
    connect(closeButton, &QPushButton::clicked, this, &PopupWindowTitle::onClose);
    connect(maxButton, &QPushButton::clicked, this, &PopupWindowTitle::MaxWin);
    connect(minButton, &QPushButton::clicked, this, &PopupWindowTitle::MinWin);

    auto* row = new CHBox;
    // Of the fixed height of 33, the margins of 5 above and 7 below leave 21 pixels for the logo,
    // title and buttons.
    row->setContentsMargins(5, 5, 0, 7);
    row->addWidget(logo);
    row->addWidget(titleLabel);
    row->addSpacer(0, 0);
    auto* buttons = new CHBox;
    buttons->setContentsMargins(0, 0, 5, 0);
    const std::pair<int, CIconButton*> byBit[] = {
        {MinButton, minButton}, {MaxButton, maxButton}, {CloseButton, closeButton}};
    // Mask 5 (1 + 4) lays out minimise and close. The maximise button stays a child of the band,
    // so it must be hidden explicitly or it would show up outside the layout.
    for (const auto& [bit, button] : byBit) {
        if (buttonMask & bit)
            buttons->addWidget(button);
        else
            button->hide();
    }
    row->addLayout(buttons);
    setLayout(row);

    setBorderLines(AllLines);
    setPenBrush(QPen(Qt::NoPen), QBrush(QColor(70, 82, 157)));
}

void PopupWindowTitle::setTitle(const QString& title)
{
    titleLabel->setText(title);
    update();
}

QString PopupWindowTitle::title() const
{
    return titleLabel->text();
}

void PopupWindowTitle::EnableClose(bool enable)
{
    closeButton->setEnabled(enable);
}

void PopupWindowTitle::MinWin()
{
    if (QWidget* popup = parentWidget())
        popup->showMinimized();
}

// The state is tracked in the maximized flag, not read from the window. The icon shows what the
// next click will do: the first click maximises, switches to the restore icon and emits
// sigMaxWin(true).
void PopupWindowTitle::MaxWin()
{
    QWidget* popup = parentWidget();
    if (!popup)
        return;
    if (maximized) {
        popup->showNormal();
        maxButton->setIcon(maximizeIcon);
    } else {
        popup->showMaximized();
        maxButton->setIcon(restoreIcon);
    }
    maximized = !maximized;
    emit sigMaxWin(maximized);
}

void PopupWindowTitle::onClose()
{
    emit sigClose();
}

void PopupWindowTitle::mousePressEvent(QMouseEvent* event)
{
    pressPos = event->pos();
    dragging = true;
}

void PopupWindowTitle::mouseReleaseEvent(QMouseEvent*)
{
    dragging = false;
}

void PopupWindowTitle::mouseMoveEvent(QMouseEvent* event)
{
    QWidget* popup = parentWidget();
    // The held buttons must be exactly the left one, so a drag with left and right pressed
    // together moves nothing.
    if (!popup || !dragging || event->buttons() != Qt::LeftButton)
        return;
    // Both positions are relative to the band, which travels with the popup. Pressed at (10,10)
    // and now at (14,12), the popup moves by (4,2), which brings the pointer back to (10,10) in
    // the band, so pressPos stays valid for the whole drag.
    popup->move(popup->pos() + event->pos() - pressPos);
}

PopupWindow::PopupWindow(QWidget* parent, Qt::WindowFlags flags, int titleButtons)
    : QDialog(parent ? parent->window() : nullptr, flags | Qt::FramelessWindowHint), contentLayout(new CVBox),
      outerLayout(new CVBox), titleBar(new PopupWindowTitle(this, titleButtons))
{
    setWindowModality(Qt::ApplicationModal);
    setWindowIcon(appIcon());
    setLayout(outerLayout);

    connect(this, &PopupWindow::sigEnableCloseBtn, titleBar, &PopupWindowTitle::EnableClose);
    // onMaxWin() and onClose() are virtual, so an override in a subclass is what these connections
    // call.
    connect(titleBar, &PopupWindowTitle::sigMaxWin, this, &PopupWindow::onMaxWin);
    connect(titleBar, &PopupWindowTitle::sigClose, this, &PopupWindow::onClose);
    titleBar->setSizePolicy(titleBar->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    outerLayout->addWidget(titleBar);
    // Subclasses put their widgets into contentLayout, which keeps them below the band.
    outerLayout->addLayout(contentLayout, 0);
}

void PopupWindow::setTitle(const QString& title)
{
    titleBar->setTitle(title);
}

// Affects the title bar's button alone; QDialog still handles Esc and close requests from the
// window system.
void PopupWindow::enableCloseButton(bool enable)
{
    emit sigEnableCloseBtn(enable);
}

void PopupWindow::setTitleBarVisible(bool visible)
{
    titleBar->setVisible(visible);
}

// Empty hook for subclasses; the band has already changed the window state when this runs.
void PopupWindow::onMaxWin(bool)
{
}

void PopupWindow::onClose()
{
    // done() is virtual, so in CBlockDevOfflinePopWin this also releases a pending hold.
    done(-1);
}

void PopupWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(51, 179, 238));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size, so
    // without the -1 they would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// With threshold 45 on a 1920x1080 screen at the origin, a 400x300 frame at (1900,100) shows just
// 20 columns and goes to (760,390). A frame smaller than the threshold in either direction is
// centred wherever it lies.
QPoint popupPlacement(const QRect& frame, const QRect& screen, int threshold)
{
    const QRect visible = screen.intersected(frame);
    if (visible.width() >= threshold && visible.height() >= threshold)
        return frame.topLeft();
    return QPoint(screen.x() + (screen.width() - frame.width()) / 2,
                  screen.y() + (screen.height() - frame.height()) / 2);
}

int taskbarThickness()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    const QRect all = screen->geometry();
    const QRect free = screen->availableGeometry();
    // A 40-pixel bar at the bottom of a 1080-pixel screen gives 1079 - 1039 = 40, while the other
    // three differences are 0.
    return std::max({free.top() - all.top(), all.bottom() - free.bottom(), free.left() - all.left(),
                     all.right() - free.right(), 0});
}

void PopupWindow::showEvent(QShowEvent* event)
{
    // The base call comes first because QDialog may choose the dialog's default position there;
    // the frame is read afterwards.
    QDialog::showEvent(event);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect frame = frameGeometry();
    // The full screen geometry includes the task bar, so the threshold exceeds the bar's
    // thickness: with a 40-pixel bar, a popup showing just a 40-pixel strip behind it misses the
    // 45 and is centred.
    const QPoint place = popupPlacement(frame, screen->geometry(), taskbarThickness() + 5);
    if (place != frame.topLeft())
        move(place);
}

CBlockDevOfflinePopWin::CBlockDevOfflinePopWin(QWidget* parent, Qt::WindowFlags flags, int titleButtons)
    : PopupWindow(parent, flags, titleButtons)
{
    connectDevSignal(this, DevOffLine, SLOT(onDevOffline(int)), true);
}

void CBlockDevOfflinePopWin::onDevOffline(int)
{
    // Only an open popup holds: one that is not on screen might never be done.
    if (!isVisible())
        return;
    offlineHold.setState(CEvtLoop::Running);
    offlineHold.exec();
}

// accept(), reject() and onClose() all arrive here. The hold is released before the base closes
// the dialog.
void CBlockDevOfflinePopWin::done(int code)
{
    offlineHold.quit();
    PopupWindow::done(code);
}

// Covers a popup that is hidden without done(), for example by hide(). After done() this is a
// second quit(), with the hold already released.
void CBlockDevOfflinePopWin::hideEvent(QHideEvent* event)
{
    offlineHold.quit();
    PopupWindow::hideEvent(event);
}
