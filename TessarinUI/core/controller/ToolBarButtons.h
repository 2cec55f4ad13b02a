#pragma once

// The buttons of the item tool bar, by code. A mask of codes says which
// buttons a page shows; a button is disabled when the bit below its code
// (code >> 1) is set too.

#include <array>

enum ToolBarOp : int
{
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
