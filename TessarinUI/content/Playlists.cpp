#include "content/Playlists.h"

#include "DevBridge.h"

#include <list>

std::vector<PlaylistInfo> listPlaylists(const CKvID& musicCategory)
{
    std::vector<PlaylistInfo> playlists;
    std::list<CKvID> children;
    if (DevBridge_GetChildren(musicCategory, std::wstring(), &children, CKvID(0)) != 0)
        return playlists;
    for (const CKvID& child : children) {
        const CKvID id = musicCategory + child;
        std::list<CKvVarValue> values;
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
