#pragma once

// The windows of the update check: the checking window with its Cancel, and
// the three outcomes (failure message, new version with its link, up to date).

#include "widgets/PopupWindow.h"
#include "shell/UpdateCheck.h"

#include <QPointer>

class CLoadingLabel;
class CPushButton;
class QLabel;

class AutoUpdateWindow : public PopupWindow
{
    Q_OBJECT
public:
    explicit AutoUpdateWindow(QWidget* parent);
    // A check still running is cancelled and deletes itself when it ends.
    ~AutoUpdateWindow() override;

    // Starts the check and runs the window modally.
    int run();
    NewVersionProductChecker* checkerThread() const { return checker; }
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
    void releaseChecker();

    CLoadingLabel* loadingLabel;
    QLabel* textLabel;
    CPushButton* cancelButton;
    QPointer<NewVersionProductChecker> checker;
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
