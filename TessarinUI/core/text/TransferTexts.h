#pragma once

// The result line of a finished transfer and its failure tip, shown alike by
// the transfer result page and the tip bar of the detail pages.

#include "DevBridgeTypes.h"

#include <QString>
#include <QStringList>
#include <QVector>

// How a transfer ended.
enum class TransferEnd
{
    Completed, // ran to its end; files may have failed on the way
    Cancelled, // stopped by the person
    Failed, // ran to its end and stored nothing: every file it was to move failed
    SourceLost, // stopped by the loss of its source device
    DestinationLost, // stopped by the loss of its destination device
};

// "Transfer Completed!", "Transfer Failed!" or, for a transfer stopped
// part-way, "Transfer Cancelled!"; in bold.
QString transferTitleText(TransferEnd end);
// The same without the bold.
QString transferTitlePlainText(TransferEnd end);
// The title of a transfer that completed or was cancelled.
QString transferTitleText(bool cancelled);
QString transferTitlePlainText(bool cancelled);

// A failed file with the reason the device library told for it or, where
// it told none, the program's own (translated when the result was read).
struct NamedFailure
{
    QString name;
    FailReason reason;
    QString ownReason = {};
};

// Failed files named with their reason in the failure tip, at most.
constexpr int MaxReasonsInTip = 3;

// " Some files fail to transfer." with the links "Detail" and "Solution";
// the first MaxReasonsInTip of named, each "name (reason)" (a path by its
// file name), stand between.
// Without failed (the files named were only left out as the person chose)
// the link "Detail" alone, after a space.
QString transferFailTipText(const QVector<NamedFailure>& named = {}, bool failed = true);

// Why a file failed, as the device library told it; empty when it did not.
QString failReasonText(FailReason reason);

// What a transfer left out because it would have had to convert the videos:
// their names, or a general line when they are not known; a sentence.
QString transferSkippedText(const QStringList& videos);

// A name in the quotation marks of the language shown ("name", „Name“, « nom »).
QString quotedName(const QString& name);

// "Device "<name>" disconnected. Please reconnect and try again.", the name in bold.
QString deviceDisconnectedText(const QString& device);

// The outcome of a copy whose destination device was lost part-way: its
// name and, as the device library counted them from what the device kept,
// the items on the device and those that failed.
QString transferLostTipText(const QString& device, int onDevice, int failed);

// What ended a transfer that stopped part-way, and its failed files: the
// lost destination with the items on it and those that failed, the lost
// source before the failure tip, or the failure tip of a cancel or of a
// transfer that stored nothing; empty for a transfer that completed and a
// cancel that named no file.
QString transferStopTipText(TransferEnd end, const QString& lostDevice, int onDevice,
                            const QVector<NamedFailure>& named, int failed);
