#pragma once

// The modal popup family: a frameless, application-modal dialog with a drawn
// title bar of its own. exec() tells how the popup was closed:
//   1  accept()
//   0  reject(), Esc, a close request of the window system
//  -1  the title bar's close button (onClose())
// Subclasses may end it with other codes through done().

#include "core/tasks/EvtLoop.h"
#include "widgets/DrawLineWidget.h"

#include <QDialog>
#include <QIcon>
#include <QPoint>

class CIconButton;
class CVBox;
class QLabel;

// "../res/titleLogo.png", made absolute.
QString titleLogoPath();

// The product display name: the "aboutName" setting.
QString productDisplayName();

// The popup's dark-blue title band: logo, title text and the buttons of its
// mask (1 minimise, 2 maximise, 4 close). Dragging it with the left button
// moves the popup.
class PopupWindowTitle : public CDrawLineWidget
{
    Q_OBJECT
public:
    enum
    {
        MinButton = 1,
        MaxButton = 2,
        CloseButton = 4
    };

    PopupWindowTitle(QWidget* popup, int buttonMask);

    void setTitle(const QString& title);
    QString title() const;

signals:
    void sigMaxWin(bool bMax);
    void sigClose();

public slots:
    void EnableClose(bool enable);
    void MinWin();
    void MaxWin();
    void onClose();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool dragging = false;
    QPoint pressPos;
    bool maximized = false;
    CIconButton* minButton;
    CIconButton* maxButton;
    CIconButton* closeButton;
    QLabel* titleLabel;
    QIcon maximizeIcon;
    QIcon restoreIcon;
};

class PopupWindow : public QDialog
{
    Q_OBJECT
public:
    // The popup's parent is the top-level window of parent. Every popup of the
    // program passes no flags and the close button only.
    explicit PopupWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = {},
                         int titleButtons = PopupWindowTitle::CloseButton);

    void setTitle(const QString& title);
    void enableCloseButton(bool enable);
    void setTitleBarVisible(bool visible);

signals:
    void sigEnableCloseBtn(bool enable);

public slots:
    virtual void onMaxWin(bool bMax);
    // The title bar's close button: done(-1).
    virtual void onClose();

protected:
    void paintEvent(QPaintEvent* event) override;
    // Re-centres on the primary screen a popup that would show (almost) off it.
    void showEvent(QShowEvent* event) override;

    CVBox* contentLayout;

private:
    CVBox* outerLayout;
    PopupWindowTitle* titleBar;
};

// Where a popup of frame rectangle `frame` is shown on a screen of geometry
// `screen`: unchanged while at least `threshold` pixels of it are on the
// screen in both directions, otherwise centred on the screen.
QPoint popupPlacement(const QRect& frame, const QRect& screen, int threshold);

// The thickness of the desktop's task bar: the widest strip of the primary
// screen kept out of its available area (0 when there is none).
int taskbarThickness();

// A popup that, while it is open, holds back the device-offline notification:
// the device library's thread waits in onDevOffline until the popup is done,
// so the rest of the program learns of the removal only after the user has
// dismissed it. A popup that is not on screen (not yet run, or done) holds
// nothing, and a hold ends when the popup is done or hidden.
class CBlockDevOfflinePopWin : public PopupWindow
{
    Q_OBJECT
public:
    explicit CBlockDevOfflinePopWin(QWidget* parent = nullptr, Qt::WindowFlags flags = {},
                                    int titleButtons = PopupWindowTitle::CloseButton);

public slots:
    void onDevOffline(int device);
    void done(int code) override;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    CEvtLoop offlineHold;
};
