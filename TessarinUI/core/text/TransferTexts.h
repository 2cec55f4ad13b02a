#pragma once

// The result line of a finished transfer and its failure tip, shown alike by
// the transfer result page and the tip bar of the detail pages.

#include <QString>

// "Transfer Completed!" or "Transfer Cancelled!" in bold.
QString transferTitleText(bool cancelled);

// " Some files fail to transfer." with the links "Detail" and "Solution".
QString transferFailTipText();
