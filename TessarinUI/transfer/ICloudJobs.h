#pragma once

// Work objects about notes and contacts kept in sync with iCloud: listing
// them again once the user has switched the sync off, and asking whether
// the sync is on. With the receivers of their results.

#include "transfer/OneClickPlan.h"

#include "core/tasks/BaseExec.h"

#include <QObject>
#include <QVariantList>
#include <QVector>

// Whether list holds value.
bool listContains(int value, const QVector<int>& list);

// Lists the contacts, then the notes of a device again, for those of the
// types asked for: sigRemoveType(type) after each (connected blocking
// queued), then every item id together (sigEmitResult). A cancel stops the
// collecting of ids; the signals still go out. Bound to the device from
// run() on, so it stops when that device goes offline. Returns 0.
class CRefreshiCloudTypeExec : public CDeviceBaseExec
{
    Q_OBJECT

public:
    CRefreshiCloudTypeExec();
    quint64 run(int device, QVector<int> types);

signals:
    void sigRemoveType(int type);
    void sigEmitResult(QVariantList items);
};

class CRefreshiCloudTypeResult : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    QVariantList items;

public slots:
    void onGetResult(QVariantList lv) { items = lv; }
};

// Loads each category and asks whether its data is in sync with iCloud:
// the result mask has NotesInICloud and ContactsInICloud for those in sync. It is
// emitted (sigEmitResult) and returned. Stops before the next load when cancelled.
class CiCloudSwitchOnExec : public CDeviceBaseExec
{
    Q_OBJECT

public:
    static constexpr int NotesSynced = NotesInICloud;
    static constexpr int ContactsSynced = ContactsInICloud;

    CiCloudSwitchOnExec();
    quint64 run(QVector<CKvID> categories);

signals:
    void sigEmitResult(int iRlt);
};

class CiCloudSwitchOnExecRlt : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    int mask = 0;

public slots:
    void onGetResult(int t) { mask = t; }
};
