#pragma once

// The windows of the update check: the checking window with its Cancel, and
// the three outcomes (failure message, new version with its link, up to date).

#include "core/tasks/SyncTaskMgr.h"
#include "shell/UpdateCheck.h"
#include "widgets/PopupWindow.h"

class CLoadingLabel;
class CPushButton;
class QLabel;

// The check is a task of the window: closing the window cancels it and
// drops its answer; the cancelled work ends on its own.
class AutoUpdateWindow : public PopupWindow, public CThreadOwerObj
{
    Q_OBJECT
public:
    explicit AutoUpdateWindow(QWidget* parent);
    ~AutoUpdateWindow() override;

    // Starts the check and runs the window modally.
    int run();
    // Starts the check only.
    void startCheck();
    QString text() const;

public slots:
    void CancelClicked();
    void onCheckEnd(const NewVersionInfo& info);
    // Every way of closing (Esc too) stops the check.
    void done(int code) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void stopCheck();

    CLoadingLabel* loadingLabel;
    QLabel* textLabel;
    CPushButton* cancelButton;
};

class HasNewVersionWindow : public PopupWindow
{
    Q_OBJECT
public:
    HasNewVersionWindow(const QString& version, const NewVersionInfo& info, QWidget* parent);
};

class NoNewVersionWindow : public PopupWindow
{
    Q_OBJECT
public:
    explicit NoNewVersionWindow(QWidget* parent);
};

void showNewVersionWindow(QWidget* parent, const NewVersionInfo& info);
void showNoNewVersionWindow(QWidget* parent);
void showCheckFailedTip(QWidget* parent);
