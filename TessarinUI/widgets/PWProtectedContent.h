#pragma once

#include "core/tasks/UIObject.h"
#include "widgets/Box.h"

#include <QObject>

class CClrButton;
class CLineEdit;
class QLabel;
class QWidget;

// The panel that asks for the password of an encrypted device backup: an
// optional explanation, a padlock, the password field with Decrypt, and a
// status line. A layout: the page adds it to its own layout, runs the check
// inside sigDecrypt() and reports the outcome through setState().
class CPWProtectedContent : public CVBox, public CUIObject
{
    Q_OBJECT
public:
    enum State
    {
        Idle = 0,
        Verifying = 1,
        WrongPassword = 2
    };

    // showDescription: the explanation above the padlock (the backup page).
    explicit CPWProtectedContent(bool showDescription = false);

    QString password() const { return passwordText; }
    CClrButton* decryptButton() const { return m_decryptButton; }
    // Idle hides the status line; Verifying shows its text only with the
    // explanation; WrongPassword shows the red text and the warning picture.
    void setState(int s);

    void retranslate() override;

signals:
    void sigDecrypt();
    void sigTextChanged(const QString& text);

public slots:
    void onTextChanged(const QString& text);
    void onBtnCliked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* descriptionLabel = nullptr;
    QWidget* statusWidget;
    QLabel* statusText;
    CClrButton* m_decryptButton;
    CLineEdit* passwordEdit;
    QString passwordText;
    QLabel* statusIcon;
    int state = Idle;
    bool showDescription;
};
