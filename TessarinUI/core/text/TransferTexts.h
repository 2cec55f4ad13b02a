#pragma once

// The result line of a finished transfer and its failure tip, shown alike by
// the transfer result page and the tip bar of the detail pages.

#include "DevBridgeTypes.h"

#include <QString>
#include <QStringList>
#include <QVector>

// "Transfer Completed!" or "Transfer Cancelled!" in bold.
QString transferTitleText(bool cancelled);

// A failed file with the reason the device library told for it.
struct NamedFailure
{
    QString name;
    FailReason reason;
};

// Failed files named with their reason in the failure tip, at most.
constexpr int MaxReasonsInTip = 3;

// " Some files fail to transfer." with the links "Detail" and "Solution";
// the first MaxReasonsInTip of named, each "name (reason)", stand between.
QString transferFailTipText(const QVector<NamedFailure>& named = {});

// Why a file failed, as the device library told it; empty when it did not.
QString failReasonText(FailReason reason);

// What a transfer left out because it would have had to convert the videos:
// their names, or a general line when they are not known.
QString transferSkippedText(const QStringList& videos);

// The outcome of a copy whose destination device was lost part-way: its
// name and, as the device library counted them from what the device kept,
// the items on the device and those that failed.
QString transferLostTipText(const QString& device, int onDevice, int failed);
