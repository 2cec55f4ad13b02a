#pragma once

// The masks that say which tool-bar buttons a data category shows and which
// of them are disabled, and whether the data of a backup-based category can
// be read now. The buttons' codes are in core/controller/ToolBarButtons.h.

#include "KvID.h"
#include "core/controller/ToolBarButtons.h"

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
// counted. False means a device backup has to be made first. GUI thread (the
// backup manager lives there).
bool isBackupDataReady(const CKvID& id, int* count);
// The device's part of isBackupDataReady, for work that learnt on the GUI
// thread that no backup of the device runs: any thread.
bool isBackupDataCountable(const CKvID& id, int* count);
