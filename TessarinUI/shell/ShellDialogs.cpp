/*
 * Creates and runs the shell's popups through one replaceable object: callers ask current() each
 * time and get the replacement if one is set, otherwise a built-in object made on first use.
 */
#include "shell/ShellDialogs.h"

#include "shell/LowItunesVersion.h"
#include "widgets/TipWindow.h"
#include "widgets/TrustDlg.h"

namespace {
CShellDialogs* g_override = nullptr;
} // namespace

CShellDialogs& CShellDialogs::current()
{
    static CShellDialogs builtIn;
    return g_override ? *g_override : builtIn;
}

void CShellDialogs::setCurrent(CShellDialogs* dialogs)
{
    g_override = dialogs;
}

QDialog* CShellDialogs::createTrustDialog(int device, QWidget* parent)
{
    return new CTrustDlg(CKvID(device), parent);
}

bool CShellDialogs::isAppleSoftwareTooOld(const QDialog* trustDialog) const
{
    // The cast gives null for a null pointer or another dialog class, and the answer is then
    // false.
    const auto* dialog = qobject_cast<const CTrustDlg*>(trustDialog);
    return dialog && dialog->isAppleSoftwareTooOld();
}

void CShellDialogs::runLowiTunesVersion(QWidget* parent)
{
    CLowItunesVersion notice(parent);
    notice.exec();
}

void CShellDialogs::runMessage(const QString& text, QWidget* parent)
{
    TipWindow(text, parent).exec();
}
