/*
 * Works out which tool-bar buttons a data type shows or has disabled, and whether backup-based
 * data can be read. toolBarMask starts from the type's table row and, without a selection,
 * disables the row's selection buttons. isBackupDataReady looks for a running job first and counts
 * children only without one.
 */
#include "content/views/ToolBarOp.h"

#include "core/controller/BackupMgr.h"
#include "core/controller/CategoryTraits.h"
#include "core/device/DeviceGateway.h"

int toolBarMask(int type, bool noSelection)
{
    const CategoryTraits* row = categoryTraits(type);
    if (!row)
        return 0;
    int mask = row->toolBarMask;
    if (noSelection) {
        for (int button : row->selectionButtons)
            if (button)
                maskDisable(&mask, button);
    }
    return mask;
}

void maskDisable(int* mask, int button)
{
    // The disabled bit sits just below the button's own: a shown button 8 gets 8 >> 1 = 4 set too.
    if (mask && (*mask & button))
        *mask |= button >> 1;
}

void maskEnable(int* mask, int button)
{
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
    return backups->hasJob(id.toInt()) || isBackupDataCountable(id, count);
}

bool isBackupDataCountable(const CKvID& id, int* count)
{
    // A failed count leaves its output as it was: start from no child.
    int children = 0;
    const DevBridgeStatus status = gateway::countChildren(id, &children);
    if (count)
        *count = children;
    // An empty category whose count succeeded is also readable.
    return children > 0 || status == 0;
}
