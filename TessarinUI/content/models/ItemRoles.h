#pragma once

// Item-data roles of the item models, shared with the delegates and pages,
// and the check states of items, groups and check-all boxes.

#include <Qt>

enum ItemDataRole : int
{
    ItemIdRole = 25377, // the row's CKvID
    CheckRectRole = 25378, // where the delegate painted the check box (QRect)
    DeleteRectRole = 25379, // ... the delete button
    DetailRectRole = 25380, // ... the detail button
    PlaylistSongCountRole = 25382, // a playlist row's number of songs (int)
    IsVideoRole = 25384, // bool
    DurationTextRole = 25385, // "HH:MM:SS" of the track length
};

enum ItemCheckState : int
{
    ItemUnchecked = 0,
    ItemPartlyChecked = 1,
    ItemChecked = 2,
};
