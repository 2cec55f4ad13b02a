#pragma once

// The playlists of a device, read straight from the device: the item tool
// bar's playlist menu and the playlist page list them.

#include "KvID.h"

#include <string>
#include <vector>

struct PlaylistInfo
{
    CKvID id;            // (device, 3, playlist)
    std::wstring name;
    int songCount = 0;   // not read here
};

// The playlists under the music category id (device, 3), in the device's
// order; a playlist whose name cannot be read as text is left out, and a
// failed listing gives none.
std::vector<PlaylistInfo> listPlaylists(const CKvID& musicCategory);
