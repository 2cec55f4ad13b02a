/*
 * Answers which group a data type belongs to and which types a group offers in a transfer
 * direction, by combining the category tables with the tool-bar masks.
 */
#include "transfer/CategoryGroups.h"

#include "transfer/PrepareData.h"

#include "content/views/ToolBarOp.h"
#include "core/controller/CategoryTraits.h"

namespace {

// The tool-bar button that stands for a direction; 0 for none.
int directionBit(int mode)
{
    switch (mode) {
    case TRANS_PC2DEVICE:
        return TBO_PC_TO_DEVICE;
    case TRANS_DEVICE2DEVICE:
        return TBO_DEVICE_TO_DEVICE;
    case TRANS_DEVICE2PC:
        return TBO_DEVICE_TO_PC;
    default:
        return 0;
    }
}

} // namespace

QVector<int> categoryGroupOrder()
{
    return {CT_Picture, CT_Audio, CT_Video, CT_MoreDisplay};
}

bool isMoreGroupType(int type)
{
    const CategoryTraits* row = categoryTraits(type);
    return row && row->oneClickGroup == CT_MoreDisplay;
}

// A type without a row in the table is returned unchanged, as its own group.
int categoryGroupOfType(int type)
{
    const CategoryTraits* row = categoryTraits(type);
    return row ? row->oneClickGroup : type;
}

QVector<int> categoryGroupTypes(int mode, int group)
{
    const int bit = directionBit(mode);
    QVector<int> types;
    if (bit == 0)
        return types;
    const bool fromPc = mode == TRANS_PC2DEVICE;
    QVector<int> tiles = oneClickTiles(group, fromPc);
    // A group without tiles of its own stands for More.
    if (tiles.isEmpty())
        tiles = oneClickTiles(CT_MoreDisplay, fromPc);
    // Keeps a tile only if its tool-bar mask contains the button of this direction; the order of
    // the tiles is preserved.
    for (int type : tiles)
        if (toolBarMask(type, false) & bit)
            types.append(type);
    return types;
}
