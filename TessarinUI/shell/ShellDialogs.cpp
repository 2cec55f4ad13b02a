#include "ShellDialogs.h"

#include "Box.h"
#include "LowItunesVersion.h"

#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

CShellDialogs* g_override = nullptr;

// The built-in trust question until the trust dialog of the popup kit is in place.
class PlainTrustDialog : public QDialog
{
public:
    PlainTrustDialog(int device, QWidget* parent) : QDialog(parent)
    {
        setWindowTitle(QObject::tr("Trust"));
        auto* box = new CVBox;
        setLayout(box);
        box->setContentsMargins(20, 20, 20, 20);
        box->addWidget(new QLabel(QObject::tr("Please tap \"Trust\" on device %1.").arg(device), this));
        auto* buttons = new CHBox;
        auto* ok = new QPushButton(QObject::tr("OK"), this);
        auto* cancel = new QPushButton(QObject::tr("Cancel"), this);
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        box->addLayout(buttons);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }
};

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
    return new PlainTrustDialog(device, parent);
}

bool CShellDialogs::isAppleSoftwareTooOld(const QDialog*) const
{
    return false;
}

void CShellDialogs::runLowiTunesVersion(QWidget* parent)
{
    CLowItunesVersion notice(parent);
    notice.exec();
}

void CShellDialogs::runMessage(const QString& text, QWidget* parent)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, parent);
    box.setButtonText(QMessageBox::Ok, QObject::tr("OK"));
    box.exec();
}
