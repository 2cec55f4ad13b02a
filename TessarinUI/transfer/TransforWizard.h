#pragma once

// CTransforWizard: the base of the category transfer windows (export to a
// PC folder, device to device, import from the PC). A category page builds
// one on its own stack, fills its sides and calls run(), which shows a page
// and runs the window as an in-window modal dialog. The base owns the two
// sides, the page stack, the button row, one timer with two jobs (load the
// source once, 10 ms after the first show; poll the copy's progress every
// 80 ms) and the copy itself, a CDoCopyExec run on a worker thread while
// the window stays live. Once the source is loaded the copy starts by
// itself; the window turns into a small progress dialog over the main
// window and closes when the copy ends: with 1 when it succeeded, else 0,
// after which the page shows resultPage().
//
// The result page is the category page's to show: it must give the page a
// parent before the window goes, else the window deletes it with itself.

#include "transfer/PrepareData.h"
#include "transfer/TransPages.h"
#include "transfer/TransferOutcome.h"

#include "core/tasks/OperationIds.h"
#include "core/tasks/UIObject.h"
#include "widgets/DrawLineWidget.h"
#include "widgets/FakeDlg.h"

#include "TaskProgress.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QVector>

#include <memory>

class CDoCopyExec;
class CGroupTypeView;
class CHBox;
class CLoadingLabel;
class CPWProtectedContent;
class CSyncButton;
class CTab;
class CTransProgressWidget;
class CVBox;
class QBoxLayout;
class QLabel;
class QLayout;

class CTransforWizard : public CDrawLineWidget, public CFakeDlgObj, public CUIObject
{
    Q_OBJECT

public:
    enum PageKind
    {
        SourcePage = 0,
        ProgressPage = 1,
        ResultPage = 2,
        ICloudPage = 3,
        DecryptPage = 4,
        TrustPage = 5,
        TranscodePage = 7,
        NoPage = 8,
    };
    static constexpr int LoadDelayMs = 10;
    static constexpr int ProgressIntervalMs = 80;

    CTransforWizard(bool myDeviceMode, QWidget* parent);
    ~CTransforWizard() override;

    void writeCloseAction() override;

    // Prepares, shows the first page and runs the modal loop; true when the
    // window was accepted.
    virtual bool run() = 0;
    virtual int countOfType(int type);
    virtual void updateSelection() = 0;
    virtual QString destinationName() const;
    virtual QVector<int> sourceTypes() const;
    virtual void updateProgress(TaskProgressRecord record);
    // Runs the copy of the two sides and shows what follows it.
    virtual quint64 doTransfer();
    // Asks the user for more sources (the type view's Add); true to load again.
    virtual bool chooseSources(bool add);
    virtual void addSrcItems(const QVariantList& list) = 0;
    // Asked by the source loader on the GUI thread.
    virtual QVariantList sourceList() = 0;
    virtual void onLoadFinished();
    virtual void updateButtons(int kind);
    virtual int pageKind() const;
    virtual void onCancelClicked();
    virtual void refreshTypeTexts();
    virtual void onConfirm();

    // Emits sigCancel, then ends the modal loop with r.
    void done(int r) override;
    void retranslate() override;

    void showPage(int kind);
    CTransRlt* resultPage() const { return m_resultWidget; }
    QString password() const;
    // The trust page's content; the same layout the trust dialog shows.
    static QLayout* createTrustLayout(int device);

    // What the result page takes from the window.
    TransferOutcome outcome() const;

    const CPrepareData& source() const { return m_src; }
    const CPrepareData& destination() const { return m_des; }
    // Before the first copy an id no operation has; then the copy's current one.
    CKvID operationId() const;
    quint64 copyResult() const { return m_copyResult; }
    bool isCopying() const { return m_copying; }
    // Whether a copy was started (it may have moved items, also when it failed or was cancelled).
    bool copyStarted() const { return m_resultState != 0; }
    CSyncButton* leftButton() const { return m_leftButton; }
    CSyncButton* rightButton() const { return m_rightButton; }
    CSyncButton* confirmButton() const { return m_confirmButton; }
    CGroupTypeView* typeView() const { return m_typeView; }
    CTransProgressWidget* progressWidget() const { return m_progressWidget; }
    QLabel* statusLabel() const { return m_statusLabel; }
    CPWProtectedContent* passwordPanel() const { return m_passwordPanel; }

signals:
    // A device of this transfer went offline; the running work stops.
    void sigDevOffline(int device);
    void sigCancel();

public slots:
    // Hides the window and ends it with 0; a running copy is cancelled.
    virtual void reject();
    void onTimeout();
    void onSetLoading(bool loading);
    void onGetSrcList(QList<QVariant>* list);
    void onAddItems(QList<QVariant>* list);
    void onAddClicked();
    void onSelChanged(int state);
    void onTextChanged(const QString& text);
    void onTranscoding(bool transcoding);
    void onButtonClicked();
    void onDeviceOffline(int device);
    void onDecrypt();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    void setConfirmButton(CSyncButton* button) { m_confirmButton = button; }
    // Cancels the running copy through the library; it then ends as usual.
    void cancelRunningCopy();
    // Ends the window as its cancel does: tasks stopped, hidden, closed.
    void cancelWindow();
    void ensureResultPage();
    // Runs the transfer with the button disabled meanwhile.
    void transferWithButtonDisabled(CSyncButton* button);

    CPrepareData m_src;
    CPrepareData m_des;
    const bool m_myDeviceMode;
    bool m_copying = false;
    bool m_loading = true;
    bool m_needsTranscoding = false;
    bool m_convertsSongs = false; // songs are among the files to convert: the tip names files, not videos
    bool m_transcodeSkipped = false;
    // The names of the videos left out instead of converted.
    QStringList m_skippedVideos;
    // The chosen files left out before the copy, named in the result.
    QVector<LeftOutFile> m_leftOut;
    quint64 m_copyResult = 0;
    int m_resultState = 0;

private:
    void createTab();
    void createButtons();
    void armLoadJob();
    void beginLoading();
    void loadSource();
    bool hasPage(int kind) const;
    QWidget* createPage(int kind);
    void buildSourceArea(QBoxLayout* layout);
    QLayout* transcodeTipLayout();
    void becomeProgressDialog();
    void becomeQuestionDialog();
    // From a part of the page to a frameless window-modal dialog of that size over the main window.
    void becomeDialog(const QSize& size);
    void centreOnMainWindow();

    CVBox* m_mainBox;
    CHBox* m_buttonBox = nullptr;
    CSyncButton* m_leftButton = nullptr;
    CSyncButton* m_rightButton = nullptr;
    CSyncButton* m_confirmButton = nullptr;
    CTab* m_pageStack = nullptr;
    // The ids of the last copy, minted before it starts.
    std::shared_ptr<COperationIdSequence> m_operationIds;
    QTimer m_jobTimer;
    CTransProgressWidget* m_progressWidget = nullptr;
    CGroupTypeView* m_typeView;
    CPWProtectedContent* m_passwordPanel = nullptr;
    QLabel* m_statusLabel = nullptr;
    CLoadingLabel* m_busyLabel = nullptr;
    QPointer<CTransRlt> m_resultWidget;
    QLabel* m_transcodeTipLabel = nullptr;
    // The engine of the running copy (it lives on the GUI thread).
    QPointer<CDoCopyExec> m_copyExec;
};
