#pragma once

// The popups the shell runs: the trust question (CTrustDlg), the outdated-
// Apple-software notice and messages (TipWindow). One object serves the
// process; tests put their own in its place.

#include <QString>

class QDialog;
class QWidget;

class CShellDialogs
{
public:
    virtual ~CShellDialogs() = default;

    static CShellDialogs& current();
    // Replaces the dialogs (null: the built-in ones again); the caller keeps ownership.
    static void setCurrent(CShellDialogs* dialogs);

    // A trust dialog for the device, not yet shown; result 1 when trusted.
    virtual QDialog* createTrustDialog(int device, QWidget* parent);
    // Whether the trust dialog's work ended because the Apple software is too old.
    virtual bool isAppleSoftwareTooOld(const QDialog* trustDialog) const;
    // Runs the outdated-Apple-software notice modally.
    virtual void runLowiTunesVersion(QWidget* parent);
    // Runs a message with an OK button modally.
    virtual void runMessage(const QString& text, QWidget* parent);
};
