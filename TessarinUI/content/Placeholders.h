#pragma once

// Stand-ins for the content pages still to come; each carries only the
// calls the views make of it.
//  - transferTitleText, transferFailTipText: the result line of a transfer
//    and its failure tip, as the transfer result page words them; the tip
//    bar of the detail pages shows them.

#include <QString>

// "Transfer Completed!" or "Transfer Cancelled!" in bold.
QString transferTitleText(bool cancelled);
// "Some files fail to transfer." with the links "Detail" and "Solution".
QString transferFailTipText();
