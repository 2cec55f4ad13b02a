#pragma once

// The Apple-driver installation page: ready (tab 0), installing (tab 1) and
// failed (tab 2). It runs downloader.exe, shows the progress the installer
// reports and tells the main window when the driver is installed.

#include "core/tasks/UIObject.h"
#include "shell/InstallChannel.h"
#include "widgets/Tab.h"

#include <memory>

class CTransTitle;
class CVBox;
class CPushButton;
class QProgressBar;

class CInstallPage : public CDrawLineWidget, public CUIObject
{
    Q_OBJECT
public:
    enum
    {
        Ready = 0,
        Installing = 1,
        Failed = 2
    };
    CInstallPage();

    void setType(int type);
    int type() const { return m_type; }
    void retranslate() override;
    CTransTitle* titleWidget() const { return m_titleWidget; }

signals:
    void sigStartInstall();

public slots:
    void labelOper(const QString& link);

protected:
    // The widget shown under the title, or null.
    virtual QWidget* contentWidget();

    CTransTitle* m_titleWidget;
    CVBox* m_layout;
    int m_type = Ready;
};

class CReadyPage : public CInstallPage
{
    Q_OBJECT
protected:
    QWidget* contentWidget() override;
};

class CFailePage : public CInstallPage
{
    Q_OBJECT
protected:
    QWidget* contentWidget() override;
};

class CInstallingPage : public CInstallPage
{
    Q_OBJECT
public:
    CInstallingPage();
    int total() const { return m_total; }
    QProgressBar* progressBar() const { return m_progressBar; }

signals:
    void sigCancelInstall();

public slots:
    void slotCancel();
    void updateProgress(QString message);

protected:
    bool event(QEvent* event) override;
    QWidget* contentWidget() override;

private:
    QProgressBar* m_progressBar = nullptr;
    CPushButton* m_cancelButton;
    int m_downloadShare = 0;
    int m_uncompressShare = 0;
    int m_installShare = 0;
    int m_total = 0;
};

class CInstallItunesPage : public CTab
{
    Q_OBJECT
public:
    explicit CInstallItunesPage(QWidget* parent = nullptr);
    // Terminates the installer, then stops the reader and joins both threads.
    ~CInstallItunesPage() override;

    QString closeAction() const { return QString::fromStdWString(usageAction); }
    CInstallingPage* installingPage() const { return m_installingPage; }

    // The installer reported success but the driver is still missing.
    void reportDriverStillMissing();

signals:
    void sigInstallFinished(bool installed);

public slots:
    void beginInstall();
    void cancelInstall();
    void processExitCode(int failed);

private:
    bool startProcess();
    void showState(int tab, const wchar_t* closeAction);

    std::unique_ptr<CCreateInstallPipe> m_pipe;
    std::unique_ptr<CCreateInstallProcess> m_process;
    CReadyPage* m_readyPage;
    CInstallingPage* m_installingPage;
    CFailePage* m_failPage;
};
