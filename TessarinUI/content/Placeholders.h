#pragma once

// Stand-ins for the content pages still to come; each carries only the
// calls the views make of it.
//  - ImageViewer: the photo viewer a double click in the thumbnail grid
//    opens. The stand-in shows the clicked photo alone, fitted into the
//    popup, titled with its name.
//  - transferTitleText, transferFailTipText: the result line of a transfer
//    and its failure tip, as the transfer result page words them; the tip
//    bar of the detail pages shows them.

#include "widgets/PopupWindow.h"

#include "KvID.h"

#include <QModelIndex>
#include <QString>

class ImageViewer : public PopupWindow
{
    Q_OBJECT

public:
    // The photo of index (an item of the category or album root).
    ImageViewer(const CKvID& root, const QModelIndex& index, QWidget* parent);

    static constexpr int MaxWidth = 960;
    static constexpr int MaxHeight = 640;
};

// "Transfer Completed!" or "Transfer Cancelled!" in bold.
QString transferTitleText(bool cancelled);
// "Some files fail to transfer." with the links "Detail" and "Solution".
QString transferFailTipText();
