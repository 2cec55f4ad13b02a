#pragma once

// Work objects of the item operations of the detail pages, run through
// DO_EXEC; each wraps blocking device calls:
//  - CDoDeleteItemExec deletes items and says when its device call has
//    returned (sigDeviceCallReturned), which a closing page waits for.
//  - CAddToPlaylistExec adds the page's checked songs, asked of the page on
//    the GUI thread (sigGetSelectedItems), to a playlist.
//  - CCreateNewNameItemExec creates an album of a name the device has not
//    yet and commits it.
//  - CDoCreatePlaylistExec creates a playlist of a name the device has not
//    yet and adds songs to it.
// A child is committed or filled only when its creation succeeded and gave
// its id. Results are device-library statuses (0 success).

#include "DevBridgeTypes.h"
#include "core/tasks/BaseExec.h"

#include <QString>

#include <atomic>
#include <list>

// Creates a child named name (AttrKey::A_NAME) under parent; the
// new child's id (relative, as the library gives it) lands in newId.
DevBridgeStatus createNamedChild(const CKvID& parent, const QString& name, CKvID* newId);

// The answer of a creation refused because a playlist or album of the
// category has the name already (hasContainerNamed).
inline constexpr quint64 StatusNameTaken = static_cast<quint64>(-2);

// Creates a playlist or album named name under its category parent, unless
// one of them has the name already (StatusNameTaken): the creation's status.
quint64 createNamedContainer(const CKvID& parent, const QString& name, CKvID* newId);

class CDoDeleteItemExec : public CDeviceBaseExec
{
    Q_OBJECT

public:
    CDoDeleteItemExec();

    // The library's status; StatusItemJobCancelled when the object was cancelled meanwhile.
    quint64 run(std::list<CKvID> items);

    // Whether the device call has returned. Any thread.
    bool hasReturned() const { return m_completed.load(); }

signals:
    // Emitted on the worker once the device call has returned.
    void sigDeviceCallReturned();

private:
    std::atomic<bool> m_completed{false};
};

class CAddToPlaylistExec : public CDeviceBaseExec
{
    Q_OBJECT

public:
    static constexpr quint64 NothingSelected = static_cast<quint64>(-1);

    CAddToPlaylistExec();

    // Adds the selection to the playlist playlistIndex of the category's
    // device; NothingSelected without a selection.
    quint64 run(CKvID category, int playlistIndex);

signals:
    // Connect with Qt::BlockingQueuedConnection: the page fills items with
    // its checked songs while the worker waits, and hands them over
    // (handOver, ThreadHandOver.h).
    void sigGetSelectedItems(std::list<CKvID>& items);
};

class CCreateNewNameItemExec : public CDeviceBaseExec
{
    Q_OBJECT

public:
    CCreateNewNameItemExec();

    // StatusNameTaken for a name an album of the device already has; else
    // the creation's status, or with commit that of the commit.
    quint64 run(CKvID parent, QString name, bool commit);
};

class CDoCreatePlaylistExec : public CBaseExecClass
{
public:
    // Nothing for an empty name (0), nor for a name a playlist of the device
    // already has (StatusNameTaken). Otherwise the creation's status, or
    // that of adding the songs (none added for an empty list).
    quint64 run(CKvID parent, QString name, std::list<CKvID> songs);
};
