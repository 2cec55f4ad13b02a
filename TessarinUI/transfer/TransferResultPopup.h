#pragma once

// CTransferResultPopup: the result of a category page's transfer whose page
// went part-way (its device left), shown where the person is now: over the
// main window, whichever page it shows. In the words of the 1-Click result
// page (TransferTexts.h) it says how the transfer ended, naming the device
// that left, counts what arrived on the destination or in the PC folder and
// names the failed files under "Detail". It deletes itself once closed.

#include "transfer/TranRltBase.h"
#include "transfer/TransferOutcome.h"

#include "widgets/PopupWindow.h"

class CTipLine;
class QLabel;

class CTransferResultPopup : public PopupWindow, public CTranRltBase
{
    Q_OBJECT

public:
    // operationId: the copy's id, under which the library keeps its result.
    CTransferResultPopup(const TransferOutcome& outcome, const CKvID& operationId, QWidget* parent);

    // Shows the result of a transfer that ran under operationId over the
    // main window, without waiting for it to be closed; nothing when no
    // device loss ended the transfer, or without a main window.
    static void showAway(const TransferOutcome& outcome, const CKvID& operationId);

    TransferEnd end() const { return m_outcome.end(); }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* filesLabel() const { return m_filesLabel; }
    // Where what arrived lies; null when nothing did.
    QLabel* arrivedLabel() const { return m_arrivedLabel; }
    // What ended the transfer, with the links "Detail" and "Solution" when files failed.
    CTipLine* stopLine() const { return m_stopLine; }

private:
    // As high as the texts wrapped at the fixed width need.
    void fitHeight();
    void onOpenLink(const QString& href);

    TransferOutcome m_outcome;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_filesLabel = nullptr;
    QLabel* m_arrivedLabel = nullptr;
    CTipLine* m_stopLine = nullptr;
};
