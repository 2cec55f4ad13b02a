#pragma once

// Which data categories the device library has (re)loaded since a page last
// looked: set by the backup thread, the refresh work objects and transfers,
// read by pages. One process-wide record; safe on any thread.

#include "KvID.h"

void setCategoryLoaded(const CKvID& category, bool loaded);
// Marked and true.
bool isCategoryLoaded(const CKvID& category);
// Whether what the device lists for a category (device + type) counts its
// items: a category read from the device backup lists nothing before the
// backup is loaded, which says nothing of its items.
bool isListingCounted(const CKvID& category);
