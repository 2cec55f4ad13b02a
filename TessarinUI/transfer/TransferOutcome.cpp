/*
 * Works out how a copy ended and which device was lost. nameSideDevices() has to run before the
 * copy and afterCopy() after it; end(), lostDeviceName() and lostDevices() then read the stored
 * outcome without asking the devices again. The online flag of each side carries the loss from
 * afterCopy() to them.
 */
#include "transfer/TransferOutcome.h"

#include "core/controller/UIController.h"
#include "core/device/DeviceGateway.h"

#include "DevBridgeNames.h"

namespace {

bool knownOffline(const CPrepareData& side, const CUIController& controller)
{
    return !side.ids.empty() && controller.isDevOffline(side.ids.front().toInt());
}

// A side whose device the library reaches no more, after a copy that lost a
// device: the library may answer before its offline event has gone out.
bool sideUnreachable(const CPrepareData& side)
{
    return !side.ids.empty() && gateway::openDevice(side.ids.front().toInt()) != 0;
}

} // namespace

TransferOutcome TransferOutcome::afterCopy(quint64 copyResult, CPrepareData src, CPrepareData des)
{
    const bool deviceGone = statusCode(static_cast<DevBridgeStatus>(copyResult)) == DevCodeDeviceGone;
    const CUIController* controller = CUIController::instance();
    for (CPrepareData* side : {&src, &des}) {
        // The library is asked about a side just when the copy reported a device gone and the
        // controller does not know the side as offline.
        if ((controller && knownOffline(*side, *controller)) || (deviceGone && sideUnreachable(*side)))
            side->online = false;
    }
    TransferOutcome outcome;
    outcome.copyResult = copyResult;
    // This must follow the loop, which clears the online flags it reads, and precede the moves,
    // which empty src and des.
    outcome.sideLost = anySideLost(src, des);
    outcome.src = std::move(src);
    outcome.des = std::move(des);
    return outcome;
}

TransferEnd TransferOutcome::end() const
{
    // A loss outweighs a cancel. With both devices of a device to device copy offline, the source
    // is named as lost.
    if (sideLost)
        return src.mode == TRANS_PC2DEVICE || (src.online && !des.online) ? TransferEnd::DestinationLost
                                                                          : TransferEnd::SourceLost;
    return copyResult == DevStatusCancelled ? TransferEnd::Cancelled : TransferEnd::Completed;
}

QString TransferOutcome::lostDeviceName() const
{
    switch (end()) {
    case TransferEnd::DestinationLost:
        return des.deviceName;
    case TransferEnd::SourceLost:
        return src.deviceName;
    default:
        return {};
    }
}

std::vector<int> TransferOutcome::lostDevices() const
{
    std::vector<int> lost;
    for (const CPrepareData* side : {&src, &des}) {
        // A side without ids, such as the PC, has no device to report.
        if (!side->online && !side->ids.empty())
            lost.push_back(side->ids.front().toInt());
    }
    return lost;
}

bool anySideLost(const CPrepareData& src, const CPrepareData& des)
{
    const CUIController* controller = CUIController::instance();
    if (!controller)
        return false;
    const auto lost = [controller](const CPrepareData& side) {
        return knownOffline(side, *controller) || !side.online;
    };
    // A side without ids can't be lost, so callers may pass an empty CPrepareData to check the
    // other side alone.
    return (!src.ids.empty() && lost(src)) || (!des.ids.empty() && lost(des));
}

void nameSideDevices(CPrepareData* src, CPrepareData* des)
{
    CUIController* controller = CUIController::instance();
    for (CPrepareData* side : {src, des}) {
        // Declared inside the loop, so the second side never sees facts of the first. A side
        // without ids, or whose device gives no facts, gets an empty name in place of an older
        // one.
        DevInfo facts;
        side->deviceName = !side->ids.empty() && controller
                                   && controller->devInfo(side->ids.front().toInt(), &facts, false)
                               ? QString::fromStdWString(facts.deviceName)
                               : QString();
    }
}
