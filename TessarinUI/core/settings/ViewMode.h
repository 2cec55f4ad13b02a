#pragma once

// The view mode that each content page remembers per data type: true for
// the list view, false for the icon view. Stored as the setting "viewMode",
// a text of "type-flag," items such as "0-1,5-0,".

#include <QMap>

// Built-in defaults (0-4 list; 5, 7, 8 and 24 icons), replaced as a whole by
// a non-empty stored text. Items that are not "number-flag" are skipped; a
// repeated data type keeps its first flag.
QMap<int, bool> viewModeTable();
// The table's flag; true for a data type the table does not hold.
bool viewModeOf(int type);
// Stores the table with type set to list; ignored for types above 32 or below 0.
void setViewMode(int type, bool list);
