/*
 * Deletes, creates and fills items on the device through blocking gateway calls and returns their
 * statuses, mixed with a few codes of its own for refused, cancelled or empty requests. Albums and
 * playlists are created through one helper that looks for the name first, and the second step, a
 * commit or adding songs, follows only a creation that gave an id.
 */
#include "content/jobs/ItemExecs.h"

#include "content/models/Playlists.h"
#include "core/device/DeviceGateway.h"

#include "DataType.h"
#include "ThreadHandOver.h"

DevBridgeStatus createNamedChild(const CKvID& parent, const QString& name, CKvID* newId)
{
    std::list<CKvVarValue> values;
    values.emplace_back(name.toStdWString());
    return gateway::createChild(parent, ObjectKind::Any, newId, {AttrKey::A_NAME}, values);
}

quint64 createNamedContainer(const CKvID& parent, const QString& name, CKvID* newId)
{
    if (hasContainerNamed(parent, name))
        return StatusNameTaken;
    return createNamedChild(parent, name, newId);
}

CDoDeleteItemExec::CDoDeleteItemExec() : CDeviceBaseExec(CKvID(-1))
{
}

quint64 CDoDeleteItemExec::run(std::list<CKvID> items)
{
    const DevBridgeStatus status = gateway::deleteItems(items);
    // Set before the signal, so a receiver that asks hasReturned gets true.
    m_completed.store(true);
    emit sigDeviceCallReturned();
    // A cancel replaces the library's status even if the items were deleted.
    return isCanceled() ? StatusItemJobCancelled : status;
}

CAddToPlaylistExec::CAddToPlaylistExec() : CDeviceBaseExec(CKvID(-1))
{
}

quint64 CAddToPlaylistExec::run(CKvID category, int playlistIndex)
{
    // From now on the removal of this device cancels the object.
    setID(category);
    std::list<CKvID> items;
    // The blocking connection keeps this local list alive and untouched by the worker while the
    // page fills it.
    emit sigGetSelectedItems(items);
    takeOver(&items);
    if (items.empty())
        return NothingSelected;
    // For device 7 and index 3 the id is built from 7, DT_Music and 3.
    const CKvID playlist = CKvID(category.toInt()) + CKvID(DT_Music) + CKvID(playlistIndex);
    return gateway::addToContainer(items, playlist);
}

CCreateNewNameItemExec::CCreateNewNameItemExec() : CDeviceBaseExec(CKvID(-1))
{
}

quint64 CCreateNewNameItemExec::run(CKvID parent, QString name, bool commit)
{
    CKvID created;
    const quint64 status = createNamedContainer(parent, name, &created);
    if (status != 0 || created.isNull() || !commit)
        return status;
    return gateway::commit(created);
}

quint64 CDoCreatePlaylistExec::run(CKvID parent, QString name, std::list<CKvID> songs)
{
    if (name.isEmpty())
        return 0;
    CKvID playlist;
    const quint64 status = createNamedContainer(parent, name, &playlist);
    if (status != 0 || playlist.isNull() || songs.empty())
        return status;
    // If adding fails, that status is returned and the new playlist stays.
    return gateway::addToContainer(songs, playlist);
}
