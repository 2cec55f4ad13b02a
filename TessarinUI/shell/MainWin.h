#pragma once

// CMainWin: the program's one top-level window (title bar over a page stack:
// 0 the Apple-driver page, 1 the device page) and the device controller's
// delegate. It turns device events into page changes and usage values, asks
// the trust questions, and runs the close sequence.

#include "core/controller/DevInfo.h"
#include "core/controller/UIDelegate.h"
#include "core/tasks/RunningWork.h"
#include "core/tasks/SyncTaskMgr.h"
#include "widgets/DrawLineWidget.h"
#include "widgets/MainWindowLink.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

class CDevMgrPage;
class CRatingLibrary;
class CTab;
class CInstallItunesPage;
class CWinTitle;
struct NewVersionInfo;
class QDialog;

class CMainWin : public CDrawLineWidget, public CUIDelegate, public CThreadOwerObj, public CMainWindowLink
{
    Q_OBJECT

public:
    explicit CMainWin(QWidget* parent = nullptr);
    ~CMainWin() override;

    // Page 0 when the driver software is missing, else page 1.
    void showPage(bool driverMissing);
    void runCommand(int command);
    CTab* pageStack() const { return m_tab; }
    CDevMgrPage* devicePage() const { return m_devMgrPage; }
    // The controller's 80 ms poll timer runs (startPollTimer to stopPollTimer).
    bool isPolling() const { return m_pollTimer.isActive(); }
    // True from the start of the close sequence on.
    bool isClosing() const { return m_closing.load(); }

    // CUIDelegate
    bool askTrust(int device, bool direct) override;
    void notifyLowiTunesVersion(int device) override;
    void refreshCategoryCount(int devID, int id, int iCheckedItems, int iItems) override;
    int64_t refreshBackupItems(int device) override;
    void startPollTimer() override;
    void stopPollTimer() override;

    // CMainWindowLink: sigAboutToQuit for the pages and dialogs inside the window.
    QMetaObject::Connection connectAboutToQuit(QObject* receiver, std::function<void()> slot) override;

signals:
    void sigRefreshCategoryCnt(int devID, int id, int iCheckedItems, int iItems);
    void sigTrustDev(int id, bool& bTrust);
    void sigAboutToQuit();
    void sigShowTitleIcon(bool show);
    void sigBack();
    void sigLowiTunesVersion(int id);

public slots:
    void onEanbleBack(bool enable);
    void onCloseWindow();
    void onDevStateChg(int id, int state);
    bool getDevInfo(int id);
    void onInstallItunesFinished(bool ok);
    void onCheckupdateEnd(const NewVersionInfo& info);

private slots:
    void onTimeout();
    void onRefreshCategoryCnt(int devID, int id, int iCheckedItems, int iItems);
    void onTrustDev(int id, bool& bTrust);
    void onShowTitleIcon(bool show);
    void onBack();
    void onLowiTunesVersion(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // A close from outside the close sequence (the window system's close
    // request) runs the close sequence instead.
    void closeEvent(QCloseEvent* event) override;

private:
    void setTrustable(bool visible);
    bool runTrustDialog(int id);
    void recordCloseUsage();
    void startUpdateCheck();
    void endUpdateCheck();

    QTimer m_pollTimer;
    CWinTitle* m_title = nullptr;
    CInstallItunesPage* m_driverPage = nullptr;
    CDevMgrPage* m_devMgrPage = nullptr;
    QPointer<QDialog> m_trustDlg;
    int m_trustDevice = -1;
    QElapsedTimer m_insertTime;
    bool m_shown = false;
    CTab* m_tab = nullptr;
    std::unique_ptr<CRatingLibrary> m_rating;
    // The start-up update check runs as a task of its own owner, so that
    // ending it stops nothing else; its end is waited for without events.
    CThreadOwerObj m_updateCheck;
    const std::shared_ptr<CRunningWork> m_updateCheckWork = std::make_shared<CRunningWork>();

    // What threads waiting in askTrust look at.
    std::mutex m_trustMutex;
    std::condition_variable m_trustWake;
    bool m_trustable = false;
    std::atomic<bool> m_closing{false};
};

// runCommand on a main window; nothing for null.
void runMainWindowCommand(CMainWin* window, int command);
