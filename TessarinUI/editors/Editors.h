#pragma once

// The item editors that the content pages open: bookmarks, contacts,
// messages and notes.

#include "editors/BookmarkDialogs.h"
#include "editors/ContactDialogs.h"
#include "editors/MessageDetailDialog.h"
#include "editors/NoteDialogs.h"
