/*
 * Runs a subclass's blocking work() from a dialog that can be closed, or even destroyed, before
 * that call returns. A click on the default button and Enter lead to onOk(), the other button and
 * reject() to onCancel(), and both paths close through done(). The finished flag, set by done()
 * and cleared by showEvent(), tells onOk() after work() whether the dialog has closed already.
 */
#include "widgets/SyncDlg.h"

#include "core/settings/ResourceFiles.h"
#include "widgets/Box.h"
#include "widgets/SyncButton.h"

#include <QKeyEvent>
#include <QLabel>

CSyncDlg::CSyncDlg(QWidget* parent, Qt::WindowFlags flags)
    : PopupWindow(parent, flags, PopupWindowTitle::CloseButton), buttonRow(new CHBox), textColumn(new CVBox)
{
    auto* messageRow = new CHBox;
    auto* picture = new QLabel(this);
    picture->setPixmap(QPixmap(resPath(QStringLiteral("../res/warning_b.png"))));
    messageRow->addWidget(picture, 0, Qt::AlignTop);
    messageRow->setSpacing(10);
    textColumn->setSpacing(15);
    messageRow->addLayout(textColumn, 1);
    contentLayout->addLayout(messageRow, 0);
    contentLayout->setContentsMargins(20, 20, 20, 20);

    buttonRow->setSpacing(10);
    contentLayout->addLayout(buttonRow, 0);
    contentLayout->setSpacing(20);
}

CSyncDlg::~CSyncDlg()
{
    stopTasks();
}

void CSyncDlg::createButtons()
{
    buttonRow->addSpacer(0, 0);
    auto makeButton = [this](const QString& text, const char* name) {
        auto* button = new CSyncButton(text, this);
        // Enter reaches the dialog, which gives it to OK only.
        button->setAutoDefault(false);
        button->setObjectName(QLatin1String(name));
        button->setStylePreset(false);
        button->setMinimumSize(90, 30);
        connect(button, &QPushButton::clicked, this, &CSyncDlg::onButtonClicked);
        buttonRow->addWidget(button, 0, Qt::AlignRight | Qt::AlignVCenter);
        return button;
    };
    cancelButton = makeButton(QObject::tr("Cancel"), "BtnCancel");
    okButton = makeButton(QObject::tr("OK"), "BtnOK");
    // Enter and onButtonClicked() go by this pointer, not by okButton.
    defaultButton = okButton;
}

void CSyncDlg::hook()
{
}

void CSyncDlg::onCancel()
{
    // Calls done() and not reject(), which would lead back here without end.
    done(Rejected);
}

void CSyncDlg::onOk()
{
    if (!defaultButton || !defaultButton->isEnabled())
        return;
    // Stays disabled during work(), so a second Enter or click stops at the check above.
    defaultButton->setEnabled(false);
    working = true;
    // Taken before work(): if the dialog is gone afterwards, no member may be touched.
    const LifeGuard alive = lifeGuard();
    const quint64 result = work();
    if (!alive)
        return;
    working = false;
    defaultButton->setEnabled(true);
    // Closed meanwhile (Cancel, Esc, title bar): keep the code it closed with.
    if (!finished)
        done(result == 0 ? Accepted : Rejected);
}

quint64 CSyncDlg::work()
{
    return 0;
}

void CSyncDlg::reject()
{
    onCancel();
}

void CSyncDlg::done(int code)
{
    // Set before the tasks stop, so an onOk() still inside work() does not close the dialog again
    // with its own code.
    finished = true;
    stopTasks();
    hide();
    PopupWindow::done(code);
}

void CSyncDlg::onButtonClicked()
{
    if (sender() == defaultButton)
        onOk();
    else
        onCancel();
}

void CSyncDlg::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || !defaultButton) {
        PopupWindow::keyPressEvent(event);
        return;
    }
    if (defaultButton->isEnabled())
        onOk();
    event->ignore();
}

void CSyncDlg::showEvent(QShowEvent* event)
{
    // Without this reset, a dialog shown a second time would stay open after its work.
    finished = false;
    PopupWindow::showEvent(event);
}
