/*
 * Lays out a picture and a message above a row of buttons. The shorter constructors pass empty
 * strings on to the longest one, which stores the texts before setupUi() reads them; an empty
 * string there means the default OK text or no Cancel button. The buttons and reject() end in
 * OnOK() or OnCancel(), whose done() sets the result that exec() returns.
 */
#include "widgets/TipWindow.h"

#include "core/settings/ResourceFiles.h"
#include "widgets/Box.h"
#include "widgets/SyncButton.h"

#include <QLabel>

TipWindow::TipWindow(const QString& text, QWidget* parent, const QPixmap& icon)
    : TipWindow(text, QString(), QString(), parent, icon)
{
}

TipWindow::TipWindow(const QString& text, const QString& okText, QWidget* parent, const QPixmap& icon)
    : TipWindow(text, okText, QString(), parent, icon)
{
}

TipWindow::TipWindow(const QString& text, const QString& okText, const QString& cancelText, QWidget* parent,
                     const QPixmap& icon)
    : CBlockDevOfflinePopWin(parent), text(text), okText(okText), cancelText(cancelText), icon(icon)
{
    setupUi();
}

void TipWindow::setupUi()
{
    setFixedWidth(400);
    setMinimumHeight(260);
    setTitle(productDisplayName());
    contentLayout->setContentsMargins(36, 24, 20, 20);

    auto* messageRow = new CHBox;
    // The fallback file may fail to load and leave the pixmap null. iconLabel then stays null, the
    // message stands alone and setIcon() has nothing to change.
    if (icon.isNull())
        icon = QPixmap(resPath(QStringLiteral("../res/widgets/alert.png")));
    if (!icon.isNull()) {
        iconLabel = new QLabel(this);
        iconLabel->setPixmap(icon);
        messageRow->addWidget(iconLabel);
    }
    auto* message = new QLabel(text, this);
    message->setOpenExternalLinks(true);
    message->setStyleSheet(QStringLiteral("QLabel { font-size: 16px; }"));
    message->setWordWrap(true);
    message->setMinimumWidth(280);
    messageRow->setSpacing(20);
    messageRow->addWidget(message);
    messageRow->addSpacer(0, 0);

    auto* buttonRow = new CHBox;
    buttonRow->setContentsMargins(0, 100, 0, 0);
    buttonRow->setSpacing(10);
    buttonRow->addSpacer(0, 0);
    auto* ok = new CSyncButton(okText.isEmpty() ? QObject::tr("OK") : okText, this);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setStylePreset(false);
    // This is a minimum, so a longer translated text can widen the button.
    ok->setMinimumWidth(90);
    ok->setFixedHeight(32);
    connect(ok, &QPushButton::clicked, this, &TipWindow::OnOK);
    buttonRow->addWidget(ok);
    if (!cancelText.isEmpty()) {
        auto* cancel = new CPushButton(cancelText, this);
        cancel->setObjectName(QStringLiteral("CancelButton"));
        cancel->setStylePreset(true);
        cancel->setMinimumWidth(90);
        cancel->setFixedHeight(32);
        connect(cancel, &QPushButton::clicked, this, &TipWindow::OnCancel);
        buttonRow->addWidget(cancel);
    }

    contentLayout->addLayout(messageRow, 1);
    contentLayout->addLayout(buttonRow, 2);
}

void TipWindow::setIcon(const QPixmap& picture)
{
    if (iconLabel)
        iconLabel->setPixmap(picture);
}

// Goes through OnCancel(), which calls done() and not reject(), so the two cannot call each other
// without end.
void TipWindow::reject()
{
    OnCancel();
}

void TipWindow::OnOK()
{
    done(Accepted);
}

void TipWindow::OnCancel()
{
    done(Rejected);
}
