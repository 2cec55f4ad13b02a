#pragma once

#include "widgets/PopupWindow.h"

#include <QPixmap>

class QLabel;

// The program's message box, titled with the product display name: an icon,
// a message (rich text; links open in the browser) and OK, with Cancel when
// a Cancel text is given. exec(): 1 OK, 0 Cancel, Esc or a close request
// (also without a Cancel button), -1 the title bar's close button. While it
// is open, device-offline notifications wait (CBlockDevOfflinePopWin).
class TipWindow : public CBlockDevOfflinePopWin
{
    Q_OBJECT
public:
    // A null icon shows "../res/widgets/alert.png"; an empty okText shows "OK".
    TipWindow(const QString& text, QWidget* parent, const QPixmap& icon = QPixmap());
    TipWindow(const QString& text, const QString& okText, QWidget* parent, const QPixmap& icon = QPixmap());
    TipWindow(const QString& text, const QString& okText, const QString& cancelText, QWidget* parent,
              const QPixmap& icon = QPixmap());

    // Replaces the picture shown; nothing when no picture could be loaded.
    void setIcon(const QPixmap& picture);

public slots:
    void reject() override;
    void OnOK();
    void OnCancel();

private:
    void setupUi();

    QString text;
    QString okText;
    QString cancelText;
    QPixmap icon;
    QLabel* iconLabel = nullptr;
};
