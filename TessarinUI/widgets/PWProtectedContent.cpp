/*
 * Lays out a password panel and leads it from typing to the check and its outcome. Each edit
 * stores the text, switches the button and is passed on as a signal; a click, or Return in the
 * field, runs onBtnCliked(), which emits sigDecrypt with the field locked. The status row is
 * filled by setState(), and retranslate() calls that again to renew its text.
 */
#include "widgets/PWProtectedContent.h"

#include "core/settings/ResourceFiles.h"
#include "core/usage/StatProbeApi.h"
#include "widgets/Edits.h"
#include "widgets/SyncButton.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

CPWProtectedContent::CPWProtectedContent(bool showDescription)
    : statusWidget(new QWidget), statusText(new QLabel), m_decryptButton(new CClrButton), passwordEdit(new CLineEdit),
      statusIcon(new QLabel), showDescription(showDescription)
{
    writeUsageAction(L"itunes_backup", L"trigger", showDescription ? 21 : 11);
    addSpacer(0, 0);
    if (showDescription) {
        descriptionLabel = new QLabel;
        descriptionLabel->setMinimumWidth(650);
        descriptionLabel->setWordWrap(true);
        auto* row = new CHBox;
        row->addSpacer(0, 0);
        row->addWidget(descriptionLabel);
        row->addSpacer(0, 0);
        addLayout(row);
    }
    auto* padlock = new QLabel;
    padlock->setPixmap(QPixmap(resPath(QStringLiteral("../res/transfer/passwordProtected.png"))));
    addWidget(padlock, 0, Qt::AlignHCenter);

    passwordEdit->setEchoMode(QLineEdit::Password);
    passwordEdit->setFixedSize(410, 36);
    connect(passwordEdit, &QLineEdit::textChanged, this, &CPWProtectedContent::onTextChanged);
    m_decryptButton->setMinimumWidth(125);
    m_decryptButton->setFixedHeight(36);
    // Stays off until onTextChanged() sees a password; this also holds back the Return key, since
    // eventFilter() asks the button first.
    m_decryptButton->setEnabled(false);
    connect(m_decryptButton, &QPushButton::clicked, this, &CPWProtectedContent::onBtnCliked);
    auto* inputRow = new CHBox;
    inputRow->addWidget(passwordEdit);
    inputRow->addSpacing(10);
    inputRow->addWidget(m_decryptButton);
    inputRow->addSpacer(0, 0);
    addLayout(inputRow);

    setSpacing(20);
    passwordEdit->installEventFilter(this);

    auto* statusRow = new CHBox;
    statusRow->setSpacing(10);
    statusRow->addWidget(statusIcon);
    statusRow->addWidget(statusText);
    statusRow->addSpacer(0, 0);
    statusWidget->setLayout(statusRow);
    addWidget(statusWidget);
    statusWidget->hide();
    addSpacer(0, 0);

    retranslate();
}

void CPWProtectedContent::retranslate()
{
    if (descriptionLabel)
        descriptionLabel->setText(QObject::tr("Messages and Voice Mails cannot be transferred if you don't enter the "
                                              "password below to decrypt iTunes backup."));
    statusText->setText(QObject::tr("Wrong password, please try again."));
    m_decryptButton->setText(state == Verifying ? QObject::tr("Verifying") : QObject::tr("Decrypt"));
    // Builds the status text again from the current state, so that it follows a change of
    // language.
    setState(state);
}

void CPWProtectedContent::setState(int s)
{
    state = s;
    QString text;
    // Verifying has a text only on a panel with a description; without one the row is visible but
    // empty. WrongPassword has its red text on both.
    if (s == Verifying && showDescription)
        text = QObject::tr("Verifying the password, please wait...");
    else if (s == WrongPassword)
        text = QStringLiteral("<font color=\"#FF0000\">%1</font>")
                   .arg(QObject::tr("Wrong password, please try again."));
    statusWidget->setVisible(s != Idle);
    statusText->setText(text);
    statusIcon->setPixmap(s == WrongPassword ? QPixmap(resPath(QStringLiteral("../res/widgets/warnning.png")))
                                             : QPixmap());
}

void CPWProtectedContent::onTextChanged(const QString& text)
{
    passwordText = text;
    m_decryptButton->setEnabled(!text.isEmpty());
    // A message about the previous password does not fit the edited one, so the row goes; state
    // keeps its value.
    statusWidget->hide();
    emit sigTextChanged(text);
}

void CPWProtectedContent::onBtnCliked()
{
    // Keeps the password from being edited while the receivers of the signal work on it.
    passwordEdit->setEnabled(false);
    m_decryptButton->setText(QObject::tr("Verifying"));
    // The receivers check the password inside the signal; the panel may go meanwhile.
    const QPointer<CPWProtectedContent> alive(this);
    emit sigDecrypt();
    if (!alive)
        return;
    passwordEdit->setEnabled(true);
    m_decryptButton->setText(QObject::tr("Decrypt"));
}

bool CPWProtectedContent::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == passwordEdit) {
        if (event->type() == QEvent::Hide) {
            // The password does not outlast the panel's time on screen: clearing a filled field
            // fires textChanged, so onTextChanged() empties passwordText and disables the button
            // too.
            passwordEdit->clear();
        } else if (event->type() == QEvent::KeyRelease && m_decryptButton->isEnabled()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                writeUsageAction(L"itunes_backup", L"decrypt", 11);
                const QPointer<CPWProtectedContent> alive(this);
                onBtnCliked();
                // The check inside onBtnCliked() ends only that function. The panel can already be
                // destroyed here, and the base call below would then run on a dead object.
                if (!alive)
                    return false;
            }
        }
    }
    return CVBox::eventFilter(watched, event);
}
