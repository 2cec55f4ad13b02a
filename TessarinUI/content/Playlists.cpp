/*
 * Reads playlists from the device through the DevBridge calls, either all those under a music
 * category or a single one by its id. Only the single read fills in the song count; the listing
 * leaves it at 0.
 */
#include "content/Playlists.h"

#include "DevBridge.h"
#include "core/controller/DataCategory.h"
#include "core/controller/DeviceAttributes.h"

#include <QObject>

#include <algorithm>
#include <list>

std::vector<PlaylistInfo> listPlaylists(const CKvID& musicCategory)
{
    std::vector<PlaylistInfo> playlists;
    std::list<CKvID> children;
    if (DevBridge_GetChildren(musicCategory, std::wstring(), &children, CKvID(0)) != 0)
        return playlists;
    for (const CKvID& child : children) {
        // The listed ids are relative to the category, so they are joined to it before use.
        const CKvID id = musicCategory + child;
        std::list<CKvVarValue> values;
        // A failed read costs only this playlist; the rest are still listed.
        if (DevBridge_GetAttributes(id, {L"A_NAME"}, &values) != 0 || values.empty())
            continue;
        // A name that is not text leaves the playlist out.
        const wchar_t* name = values.front().wstr();
        if (!name)
            continue;
        playlists.push_back({id, std::wstring(name), 0});
    }
    return playlists;
}

PlaylistInfo makePlaylistInfo(const CKvID& id)
{
    PlaylistInfo info{id, std::wstring(), 0};
    // The entry for all songs gets a translated label instead of a name read from the device.
    if (typeOfId(id) == DT_MusicAllSong)
        info.name = QObject::tr("All").toStdWString();
    else
        getStrAttr(id, L"A_NAME", &info.name);
    // A failed count leaves what the library wrote, if anything.
    DevBridge_CountChildren(id, L"", &info.songCount);
    // Keeps a negative count from reaching the caller.
    info.songCount = std::max(info.songCount, 0);
    return info;
}
