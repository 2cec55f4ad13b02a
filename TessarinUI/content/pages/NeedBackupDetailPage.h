#pragma once

// CNeedBackupDetailPage: the detail page of messages and voice mails, which
// the device library reads from a backup of the device made on the PC.
// Before it shows anything it asks, on a worker thread, whether the backup
// data is there. When not, it shows the password panel (the device
// encrypts its backups: the password is checked on a worker thread) or the
// backup's progress while the backup manager makes it; when the backup has
// ended it asks the category page to list the category again
// (RelistAfterBackup). A message row opens the message view.
// GUI thread only.

#include "content/pages/ListDetailPage.h"

#include "TaskProgress.h"

#include <QString>
#include <QTimer>

class CPWProtectedContent;
class CProgressWidget;

class CNeedBackupDetailPage : public CViewDetailPage
{
    Q_OBJECT

public:
    // The page stack's indexes of the password panel and of the progress.
    static constexpr int PasswordPage = 3;
    static constexpr int BackupPage = 4;
    // How long page 4 waits before it asks for the backup.
    static constexpr int BackupDelayMs = 80;

    CNeedBackupDetailPage(const CKvID& id, QWidget* parent);

    // The tool-bar mask while the backup data is missing: the messages'
    // mask without selection, Refresh disabled.
    static int backupMask();
    // The backup's percentage (0-100) of a progress record: done of total,
    // negative amounts as 0, a total of 0 as 1.
    static int percentOf(const TaskProgressRecord& record);

    bool hasItems() override;
    QWidget* createItemEditor(const CKvID& item, bool create) override;
    void showProgress(const TaskProgressRecord& record);

    CPWProtectedContent* passwordPanel() const { return m_passwordPanel; }
    CProgressWidget* progress() const { return m_progress; }

public slots:
    void onWhereHasItemsChanged(int index) override;

protected:
    bool checkBeforeShow() override;
    QWidget* createPasswordPage() override;
    QWidget* createBackupPage() override;

private slots:
    void onOK();
    void onPasswordChanged(const QString& text);
    void onTimeout();
    void onStartBackup(int devId);
    void onBackupProgress(int devId, int done, int total);
    void onBackupFinished(int devId, bool ok);

private:
    int deviceNumber() const;

    CPWProtectedContent* m_passwordPanel = nullptr;
    QString m_password;
    CProgressWidget* m_progress = nullptr;
    QTimer m_backupTimer;
    // A backup check runs: a show meanwhile waits for its answer.
    bool m_checking = false;
};
