/*
 * Reads playlist and album names from the device through the gateway, where a result other than 0
 * means failure. listPlaylists skips entries it cannot name, while makePlaylistInfo returns a
 * record in any case, with an empty name or a count of 0 if need be.
 */
#include "content/models/Playlists.h"

#include "core/controller/DataCategory.h"
#include "core/device/DeviceGateway.h"

#include "ContainerName.h"

#include <QObject>

#include <algorithm>
#include <list>

std::vector<PlaylistInfo> listPlaylists(const CKvID& musicCategory)
{
    std::vector<PlaylistInfo> playlists;
    std::list<CKvID> children;
    if (gateway::children(musicCategory, &children) != 0)
        return playlists;
    for (const CKvID& child : children) {
        // The listing gives ids relative to the category, so the full id is the category with the
        // child appended.
        const CKvID id = musicCategory + child;
        std::list<CKvVarValue> values;
        if (gateway::attributes(id, {AttrKey::A_NAME}, &values) != 0 || values.empty())
            continue;
        // A name that is not text leaves the playlist out.
        const wchar_t* name = values.front().wstr();
        if (!name)
            continue;
        playlists.push_back({id, std::wstring(name), 0});
    }
    return playlists;
}

bool hasContainerNamed(const CKvID& category, const QString& name)
{
    // A failed listing gives no containers, so the answer is then false as well.
    const std::vector<PlaylistInfo> containers = listPlaylists(category);
    return std::any_of(containers.begin(), containers.end(), [&name](const PlaylistInfo& container) {
        return widetext::sameContainerName(QString::fromStdWString(container.name), name);
    });
}

PlaylistInfo makePlaylistInfo(const CKvID& id)
{
    PlaylistInfo info{id, std::wstring(), 0};
    if (typeOfId(id) == DT_MusicAllSong)
        info.name = QObject::tr("All").toStdWString();
    else
        getStrAttr(id, AttrKey::A_NAME, &info.name);
    // A failed count leaves what the library wrote, if anything.
    gateway::countChildren(id, &info.songCount);
    // Keeps a negative count from reaching the list.
    info.songCount = std::max(info.songCount, 0);
    return info;
}
