#pragma once

// Contacts grouped by the first letter of their names: a header id
// [device][32][letter] before the contacts of each letter A-Z, then the
// header [device][32]['#'] and every other contact (digits, other scripts,
// no name). Within a group contacts sort by their upper-case full name.
// Names are read from the device ("FIRST_NAME" and "LAST_NAME"), all in one
// library call: a worker's job.

#include "KvID.h"

#include <QVector>

// Replaces ids by the grouped list; returns the number of groups.
int groupContactsByLetter(QVector<CKvID>& ids);

// [device][32][code]: the header of one letter group, or of '#'.
CKvID contactGroupHeader(int device, int code);
constexpr int ContactGroupType = 32;
constexpr int ContactOtherGroup = '#';
