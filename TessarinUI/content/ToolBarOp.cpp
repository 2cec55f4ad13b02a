/*
 * Works out which tool bar buttons a data type shows and which of them are disabled. Each button
 * is one bit of the mask, and the bit just below it marks the button as disabled. toolBarMask
 * takes the row for the type and, when nothing is chosen, sets the disabled bits of the buttons
 * that need a selection. The mask helpers can also change a finished mask.
 */
#include "content/ToolBarOp.h"

#include "core/controller/BackupMgr.h"
#include "DataType.h"
#include "core/device/DeviceGateway.h"

#include <vector>

namespace {

// The buttons a type shows, and those among them that make no sense without a selection.
struct MaskRow
{
    int mask;
    std::vector<int> selectionButtons; // disabled while nothing is chosen, in this order
};

MaskRow maskRow(int type)
{
    constexpr int media = TBO_HOME | TBO_PC_TO_DEVICE | TBO_DEVICE_TO_DEVICE | TBO_DEVICE_TO_PC | TBO_DELETE |
                          TBO_REFRESH | TBO_VIEW_LIST | TBO_VIEW_ICON;
    constexpr int containers = TBO_HOME | TBO_PC_TO_DEVICE | TBO_DEVICE_TO_DEVICE | TBO_DEVICE_TO_PC | TBO_ADD |
                               TBO_DELETE | TBO_REFRESH;
    constexpr int photos = TBO_HOME | TBO_PC_TO_DEVICE | TBO_DEVICE_TO_DEVICE | TBO_DEVICE_TO_PC | TBO_DELETE |
                           TBO_REFRESH;
    constexpr int readOnly = TBO_HOME | TBO_DEVICE_TO_PC | TBO_DELETE | TBO_REFRESH;
    constexpr int backup = TBO_HOME | TBO_DEVICE_TO_PC | TBO_REFRESH;
    switch (type) {
    case DT_MusicAllSong:
    case DT_Music:
        return {media | TBO_PLAYLIST, {TBO_DELETE, TBO_DEVICE_TO_PC, TBO_DEVICE_TO_DEVICE, TBO_PLAYLIST}};
    case DT_Ringtone:
    case DT_AudioBook:
    case DT_VoiceMemo:
        // TBO_PLAYLIST is not part of the media mask, so listing it here has no effect:
        // maskDisable passes over buttons that are not shown.
        return {media, {TBO_DELETE, TBO_DEVICE_TO_PC, TBO_DEVICE_TO_DEVICE, TBO_PLAYLIST}};
    case DT_Movies: case DT_HomeVideo: case DT_TVShows: case DT_MusicVideo: case DT_Timelapse: case DT_Slomo:
    case DT_PhotoShare:
    case DT_PodCast:
        return {media, {TBO_DELETE, TBO_DEVICE_TO_PC, TBO_DEVICE_TO_DEVICE}};
    case DT_Album:
        // With no selection buttons listed, an album page keeps its buttons enabled even when
        // nothing is chosen.
        return {containers, {}};
    case DT_PhotoLibrary:
    case DT_Photo:
    case DT_Book:
    case DT_App:
        return {photos, {TBO_DELETE, TBO_DEVICE_TO_PC, TBO_DEVICE_TO_DEVICE}};
    case DT_Cameraroll:
    case DT_PhotoStream:
        return {readOnly, {TBO_DELETE}};
    case DT_PhotoVideo:
        return {readOnly | TBO_VIEW_LIST | TBO_VIEW_ICON, {TBO_DELETE, TBO_DEVICE_TO_PC}};
    case DT_Note:
    case DT_Contact:
        return {containers, {TBO_DELETE, TBO_DEVICE_TO_PC, TBO_DEVICE_TO_DEVICE}};
    case DT_VoiceMail:
    case DT_Message:
        return {backup, {TBO_DEVICE_TO_PC}};
    case DT_Calendar:
        return {readOnly, {TBO_DEVICE_TO_PC, TBO_DELETE}};
    default:
        // An unknown type shows no buttons at all.
        return {0, {}};
    }
}

} // namespace

int toolBarMask(int type, bool noSelection)
{
    const MaskRow row = maskRow(type);
    int mask = row.mask;
    if (noSelection) {
        for (int button : row.selectionButtons)
            maskDisable(&mask, button);
    }
    return mask;
}

void maskDisable(int* mask, int button)
{
    // For a button of value 8, a mask of 8 becomes 12: the button stays shown and bit 4 marks it
    // disabled. This needs the bit below each button to be kept free of other buttons. A button
    // missing from the mask is not marked.
    if (mask && (*mask & button))
        *mask |= button >> 1;
}

void maskEnable(int* mask, int button)
{
    // Undoes maskDisable: 12 goes back to 8 for a button of value 8. It does not add a button that
    // is not shown.
    maskClearBit(mask, button >> 1);
}

void maskClearBit(int* mask, int bit)
{
    if (mask && (*mask & bit))
        *mask &= ~bit;
}

bool isBackupDataReady(const CKvID& id, int* count)
{
    CBackupMgr* backups = CBackupMgr::instance();
    if (!backups)
        return false;
    // With a job present the answer is given without counting, and count is not written.
    if (backups->hasJob(id.toInt()))
        return true;
    // A failed count leaves its output as it was: start from no child.
    int children = 0;
    const DevBridgeStatus status = gateway::countChildren(id, &children);
    if (count)
        *count = children;
    // A successful count of zero is also ready; a failed one is ready only if it still delivered
    // children.
    return children > 0 || status == 0;
}
