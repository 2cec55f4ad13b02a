#pragma once

// The operations of the item tool bar's buttons and the masks that say
// which buttons a data category shows and which of them are disabled, and
// whether the data of a backup-based category can be read now.
//
// A mask is built from ToolBarOp codes: a button is shown when its code is
// set and disabled when the bit below it (code >> 1) is set too.

#include "KvID.h"

#include <array>

enum ToolBarOp : int {
    TBO_HOME = 0x4,
    TBO_PLAYLIST = 0x10,
    TBO_PC_TO_DEVICE = 0x40,
    TBO_DEVICE_TO_DEVICE = 0x100,
    TBO_DEVICE_TO_PC = 0x400,
    TBO_ADD = 0x1000,
    TBO_DELETE = 0x4000,
    TBO_REFRESH = 0x10000,
    TBO_VIEW_LIST = 0x40000,
    TBO_VIEW_ICON = 0x100000,
};

// Every button, in ascending code order (the order of the bar).
inline constexpr std::array<int, 10> kToolBarOps = {
    TBO_HOME, TBO_PLAYLIST, TBO_PC_TO_DEVICE, TBO_DEVICE_TO_DEVICE, TBO_DEVICE_TO_PC,
    TBO_ADD,  TBO_DELETE,   TBO_REFRESH,      TBO_VIEW_LIST,        TBO_VIEW_ICON,
};

// The buttons a data type offers; with noSelection, the buttons that act on
// chosen items are also disabled. 0 (no button) for types without a bar.
int toolBarMask(int type, bool noSelection);

// Disables a shown button; a hidden one stays as it is.
void maskDisable(int* mask, int button);
// Enables a button again (clears its disabled bit).
void maskEnable(int* mask, int button);
void maskClearBit(int* mask, int bit);

// Whether the data under id (a voicemail or message category) can be read
// now: a backup of the device runs, or the category lists its children (or
// could be counted). count receives the number of children when they were
// counted. False means a device backup has to be made first.
bool isBackupDataReady(const CKvID& id, int* count);
