#pragma once

// The playlists of a device, read straight from the device: the item tool
// bar's playlist menu and the music page's playlist list read them.

#include "KvID.h"

#include <QString>

#include <string>
#include <vector>

struct PlaylistInfo
{
    CKvID id; // (device, 3, playlist), or (device, 0) for all songs
    std::wstring name;
    int songCount = 0; // read only by makePlaylistInfo
};

// The playlists under the music category id (device, 3), in the device's
// order; a playlist whose name cannot be read as text is left out, and a
// failed listing gives none.
std::vector<PlaylistInfo> listPlaylists(const CKvID& musicCategory);

// Whether a playlist under the music category id (device, 3), or an album
// under the album category id (device, 11), has the name: the same for a
// person (widetext::sameContainerName, as a copy between devices matches them).
bool hasContainerNamed(const CKvID& category, const QString& name);

// One row of the playlist list: an id of type 0 stands for all songs and is
// named "All" (translated); any other is named by its "A_NAME" (empty when
// it cannot be read). The song count is the number of children the device
// reports (0 when it reports none).
PlaylistInfo makePlaylistInfo(const CKvID& id);
