#pragma once

// TransferOutcome: what the result pages of a transfer take from the window
// or wizard that ran its copy, and how the transfer ended. The category
// transfer windows and the 1-Click Transfer build it alike, so that their
// result pages tell the same ending in the same words (TransferTexts.h).

#include "transfer/LeftOutFiles.h"
#include "transfer/PrepareData.h"

#include "core/text/TransferTexts.h"

#include <QStringList>
#include <QVector>

#include <vector>

struct TransferOutcome
{
    quint64 copyResult = 0;
    bool transcodeSkipped = false;
    // The videos left out instead of converted.
    QStringList skippedVideos;
    // The chosen files left out before the copy, with their reasons.
    QVector<LeftOutFile> leftOut;
    CPrepareData src;
    CPrepareData des;
    bool sideLost = false;

    // The outcome of a copy of src to des that returned copyResult: a side
    // whose device is offline now counts as lost (online cleared), also
    // while the notice of its loss is still on its way; after a copy that
    // answered a device gone, so does a side the library reaches no more.
    // GUI thread.
    static TransferOutcome afterCopy(quint64 copyResult, CPrepareData src, CPrepareData des);

    // Lost: the destination when the source is the PC or still online, else the source.
    TransferEnd end() const;
    // The name of the device whose loss ended the transfer; empty when none did.
    QString lostDeviceName() const;
    // The devices of the sides lost, source first.
    std::vector<int> lostDevices() const;
};

// Whether the device of either side is offline or was seen going.
bool anySideLost(const CPrepareData& src, const CPrepareData& des);

// Gives each side the name its device has now. Called before a copy: the
// device library forgets a device that leaves during it.
void nameSideDevices(CPrepareData* src, CPrepareData* des);
