#pragma once

// One side of a transfer: its direction, the device objects and the PC paths
// it names, whether its devices are still connected and the name of its
// device. A transfer is two of them, the source and the destination.

#include "KvID.h"

#include <QHash>
#include <QMetaType>
#include <QString>

#include <list>

// Transfer directions.
enum ETransMode : int
{
    TRANS_NONE = 0,
    TRANS_PC2DEVICE = 1,
    TRANS_DEVICE2DEVICE = 2,
    TRANS_DEVICE2PC = 3,
};

class CPrepareData
{
public:
    int mode = TRANS_NONE;
    // A source: the items or categories to copy. A destination: the device,
    // category or playlist that receives (the first one only).
    std::list<CKvID> ids;
    // A source: the PC files to import. A destination: the PC folder that receives (the first one only).
    std::list<QString> paths;
    // A source: what the scan that found each PC file read of it, whether it
    // holds sound alone (ScannedFile); a file not listed is read by the import.
    QHash<QString, bool> soundAlone;
    // Cleared once a device of the transfer has gone offline.
    bool online = true;
    QString deviceName;

    bool hasSource() const { return !ids.empty() || !paths.empty(); }
    // Back to no side: no mode, no ids, paths or answers, offline, no name.
    void clear();
};

Q_DECLARE_METATYPE(CPrepareData)

// Registers "CPrepareData" for queued signals; idempotent, any thread.
void registerTransferMetaTypes();
