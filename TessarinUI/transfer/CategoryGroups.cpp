#include "transfer/CategoryGroups.h"

#include "transfer/PrepareData.h"

#include "content/ToolBarOp.h"
#include "core/controller/DataCategory.h"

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

QVector<int> candidates(int mode, int group)
{
    const bool fromPc = mode == TRANS_PC2DEVICE;
    switch (group) {
    case CT_Audio:
        return fromPc ? QVector<int>{DT_MusicAllSong}
                      : QVector<int>{DT_MusicAllSong, DT_VoiceMemo, DT_Ringtone, DT_AudioBook};
    case CT_Video:
        return fromPc ? QVector<int>{DT_Movies} : QVector<int>{DT_Movies, DT_TVShows, DT_MusicVideo};
    case CT_Picture:
        return fromPc ? QVector<int>{DT_Photo} : QVector<int>{DT_Photo, DT_Album};
    default:
        return fromPc ? QVector<int>{DT_Contact, DT_Book}
                      : QVector<int>{DT_Contact, DT_Message, DT_Note, DT_PodCast, DT_Book, DT_VoiceMail};
    }
}

} // namespace

QVector<int> categoryGroupOrder()
{
    return {CT_Picture, CT_Audio, CT_Video, CT_MoreDisplay};
}

bool isMoreGroupType(int type)
{
    switch (type) {
    case DT_Book:
    case DT_PodCast:
    case DT_Note:
    case DT_VoiceMail:
    case DT_Message:
    case DT_Contact:
        return true;
    default:
        return false;
    }
}

int categoryGroupOfType(int type)
{
    return isMoreGroupType(type) ? int(CT_MoreDisplay) : categoryOfType(type);
}

QVector<int> categoryGroupTypes(int mode, int group)
{
    const int bit = directionBit(mode);
    QVector<int> types;
    if (bit == 0)
        return types;
    for (int type : candidates(mode, group))
        if (toolBarMask(type, false) & bit)
            types.append(type);
    return types;
}
