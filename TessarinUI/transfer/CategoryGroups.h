#pragma once

// The category groups of the 1-Click Transfer: the tiles Picture, Audio,
// Video and More, the group a data type falls into, and the data types a
// group stands for in each transfer direction.

#include <QVector>

// 37 Picture, 35 Audio, 36 Video, 48 More: the display order of the groups.
QVector<int> categoryGroupOrder();
// Books, podcasts, notes, voice mails, messages and contacts.
bool isMoreGroupType(int type);
// 48 for the More types, otherwise the category of the type.
int categoryGroupOfType(int type);
// The data types of a group that the direction (ETransMode) can move, in
// tile order; empty for an unknown direction.
QVector<int> categoryGroupTypes(int mode, int group);
