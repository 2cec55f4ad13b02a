#pragma once

// The result line of a finished transfer and its failure tip, shown alike by
// the transfer result page and the tip bar of the detail pages.

#include <QString>
#include <QStringList>

// "Transfer Completed!" or "Transfer Cancelled!" in bold.
QString transferTitleText(bool cancelled);

// " Some files fail to transfer." with the links "Detail" and "Solution".
QString transferFailTipText();

// What a transfer left out because it would have had to convert the videos:
// their names, or a general line when they are not known.
QString transferSkippedText(const QStringList& videos);

// The outcome of a copy whose destination device was lost part-way: its
// name and, as the device library counted them from what the device kept,
// the items on the device and those that failed.
QString transferLostTipText(const QString& device, int onDevice, int failed);
