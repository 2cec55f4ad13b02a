#pragma once

// The bars that frame the content of a detail page:
//  - CStatusBar: the line under the item views, "Selected: 3/12 item(s)
//    (1.50 MB)." with the checked and listed items and the size of the
//    checked ones; empty while the counts are unknown (-1).
//  - CDetailPageTipBar: the tip bar under the tool bar that tells how the
//    last transfer of the page ended ("Transfer Completed!", "Transfer
//    Failed!" or "Transfer Cancelled!", with the failure tip and its links
//    when files failed); closing it tells the transfer's result page
//    (sigHide). It belongs to what the person sees when the result arrives:
//    going elsewhere closes it.
//  - COperatorWidget: the panel at the right of a page in which an item
//    editor is shown; it slides in, growing to 360 pixels in 15 steps of
//    10 ms.

#include "core/tasks/UIObject.h"
#include "core/text/TransferTexts.h"
#include "widgets/DrawLineWidget.h"
#include "widgets/Tab.h"
#include "widgets/TipBar.h"

#include <QStringList>
#include <QTimer>

class QLabel;

class CStatusBar : public CDrawLineWidget, public CUIObject
{
    Q_OBJECT

public:
    explicit CStatusBar(QWidget* parent = nullptr);

    // checked or total -1: no text. A size of 0 shows no size part.
    void setCounts(int checked, int total, qint64 size);
    QString text() const;
    void retranslate() override;

private:
    QLabel* m_label;
    int m_checked = 0;
    int m_total = 0;
    qint64 m_size = 0;
};

class CDetailPageTipBar : public CTipBar, public CUIObject
{
    Q_OBJECT

public:
    // Bits of the transfer result mask.
    enum ResultBits : int
    {
        TransferCancelled = 0x2,
        FilesFailed = 0x4,
        VideosSkipped = 0x8,
        DeviceLost = 0x10,
        // Files were left out only as the person chose: the link "Detail" names them.
        FilesLeftOut = 0x20,
        // The transfer stored nothing: every file failed.
        TransferFailed = 0x40,
    };

    // id: the page's id.
    explicit CDetailPageTipBar(const CKvID& id, QWidget* parent = nullptr);

    int mask() const { return m_mask; }
    // The tip of the mask.
    void updateTip();
    // The person left the result for another page, album or language: a
    // shown bar closes as its close button closes it.
    void dismiss();
    void retranslate() override { dismiss(); }

signals:
    // The user closed the bar; id is the page's.
    void sigHide(CKvID id);

public slots:
    // The result of a transfer of the page: shows the bar with its tip and,
    // with VideosSkipped, the videos it left out (names when known); with
    // FilesFailed, the failed files whose reason is known; with FilesLeftOut
    // alone, the link to Details.
    void onShowTip(int iMask, const QStringList& skippedVideos = {}, const QVector<NamedFailure>& failures = {});
    // The result of a copy whose destination device was lost part-way: the
    // device, the items it holds of the copy and those that failed; shown
    // as a warning, with the failure links when any failed.
    void onShowLostTip(QString device, int onDevice, int failed);

protected slots:
    void onHide() override;

private:
    int m_mask = 1;
    QStringList m_skippedVideos;
    QVector<NamedFailure> m_failures;
    // Of the last lost device.
    QString m_lostDevice;
    int m_onDevice = 0;
    int m_failed = 0;
};

class COperatorWidget : public CTab
{
    Q_OBJECT

public:
    static constexpr int FullWidth = 360;
    static constexpr int Steps = 15;
    static constexpr int StepMs = 10;

    explicit COperatorWidget(QWidget* parent = nullptr);
    ~COperatorWidget() override;

    // Starts the slide from the first step; call it after putting an editor in.
    void slideIn();
    bool isSliding() const { return m_timer.isActive(); }

protected:
    void hideEvent(QHideEvent* event) override;

private slots:
    void onTimeout();

private:
    QTimer m_timer;
    int m_step = 0;
};
