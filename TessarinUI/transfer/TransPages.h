#pragma once

// The widgets of the category transfer windows (CTransforWizard):
//  - CTransPage: one page of a window's page stack, tagged with its kind;
//  - CTransBgWidget: the light-grey filler under the source page's list;
//  - CTransProgressWidget: the progress area, a text line over a bar, fed
//    with the progress record the window polls;
//  - CTransRlt: the result page of one transfer, which the category page
//    shows after the window has closed: completed or cancelled, the
//    failure tip with its links, the items moved per type, or which device
//    was lost and where files had already arrived.

#include "transfer/PrepareData.h"
#include "transfer/TranRltBase.h"
#include "transfer/TransferOutcome.h"

#include "core/tasks/UIObject.h"
#include "widgets/DrawLineWidget.h"

#include "TaskProgress.h"

#include <QPointer>
#include <QStringList>

class CProgressWidget;
class CTransforWizard;
class CVBox;
class QLabel;
class QLayout;

class CTransPage : public CDrawLineWidget
{
    Q_OBJECT

public:
    explicit CTransPage(int kind);
    int kind() const { return m_kind; }

private:
    const int m_kind;
};

class CTransBgWidget : public QWidget
{
    Q_OBJECT

public:
    CTransBgWidget();

protected:
    void paintEvent(QPaintEvent* event) override;
};

class CTransProgressWidget : public CDrawLineWidget
{
    Q_OBJECT

public:
    // mode: the source side's transfer direction.
    CTransProgressWidget(bool myDeviceMode, int mode, QWidget* parent);

    // Text and percentage of the record; the percentage is done of total
    // (total 0: done is a percentage already), kept within 0-100.
    void setProgress(TaskProgressRecord record);
    static QString progressText(const TaskProgressRecord& record);
    static int progressPercent(const TaskProgressRecord& record);

    CProgressWidget* bar() const { return m_bar; }

signals:
    // Whether the library is converting a video now.
    void sigTranscoding(bool transcoding);

private:
    CProgressWidget* m_bar;
    const int m_mode;
};

class CTransRlt : public CDrawLineWidget, public CUIObject, public CTranRltBase
{
    Q_OBJECT

public:
    // Tip mask bits of sigShowTip.
    enum TipBits
    {
        TipCompleted = 1,
        TipCancelled = 2,
        TipFailedLinks = 4,
        TipVideosSkipped = 8,
        // Files were left out only as the person chose; the link "Detail" names them.
        TipLeftOutLinks = 0x20,
        // Instead of TipCompleted: nothing was stored, the files failed.
        TipFailed = 0x40,
    };

    CTransRlt(bool myDeviceMode, CTransforWizard* window);

    // Builds the page once, from the window's state after its copy ended.
    void build();
    bool isBuilt() const { return m_built; }
    // 0 normal result, 1 a device was lost, 2 lost after files had arrived.
    int anomalyState() const { return m_anomalyLevel; }
    bool isCompleted() const { return m_completed; }
    // Ran to its end and stored nothing: "Transfer Failed!".
    bool isFailed() const { return m_failed; }
    // "Transfer Completed!" or "Transfer Cancelled!" in bold; with an
    // anomaly the usage state is recorded.
    static QString titleText(bool cancelled, int anomaly);

    void setID(const CKvID& id) override;
    void retranslate() override;

    // For the category page and tests.
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* failLabel() const { return m_failLabel; }
    QLabel* disconnectedLabel() const { return m_disconnectedLabel; }
    QLabel* partialLabel() const { return m_partialLabel; }
    // The line that names the videos left out instead of converted; null when none were.
    QLabel* skippedLabel() const { return m_skippedLabel; }
    QString lostName() const { return m_lostName; }

signals:
    // skippedVideos: with TipVideosSkipped, the videos left out (empty when
    // not known); failures: the failed files whose reason is known.
    void sigShowTip(int mask, const QStringList& skippedVideos, const QVector<NamedFailure>& failures);
    // Instead of sigShowTip when the destination device was lost part-way:
    // the device, the items the library counted as kept on it and those
    // that failed.
    void sigShowLostTip(QString device, int onDevice, int failed);

public slots:
    // Hides the page (and, without a parent, deletes it) when id names its
    // device and data type.
    void onClose(CKvID id);
    void onOpenLink(const QString& str);

protected:
    // The per-type counts of what was moved; null without results.
    virtual QLayout* buildResultTree();

private:
    bool buildLostView();
    void buildNormalView();
    QLayout* failLine(bool* linksShown);
    // The title of the page as built.
    QString titleText() const;
    // The failure tip, or the link "Detail" alone when only skipped files are named.
    QString failText();
    QString disconnectedText() const;
    QString partialText() const;

    CVBox* m_mainLayout;
    bool m_hasWindow;
    // Read once, when the page is built.
    QPointer<CTransforWizard> m_window;
    TransferOutcome m_outcome;
    int m_anomalyLevel = 0;
    const bool m_myDeviceMode;
    bool m_built = false;
    QLabel* m_failLabel = nullptr;
    QLabel* m_disconnectedLabel = nullptr;
    QLabel* m_partialLabel = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_skippedLabel = nullptr;
    bool m_completed = false;
    bool m_failed = false;
    QString m_lostName;
    QString m_partialTarget;
};
