#pragma once

// Qt meta types of the core value types, so that they travel in queued
// signals and string-based connections: "CKvID", "QVector<CKvID>", "DevInfo";
// and the hash that lets ids key a QHash or QSet.

#include "KvID.h"
#include "core/controller/DevInfo.h"

#include <QHashFunctions>
#include <QMetaType>
#include <QVector>

Q_DECLARE_METATYPE(CKvID)

inline uint qHash(const CKvID& id, uint seed = 0) noexcept
{
    return qHashBits(id.data(), id.size(), seed);
}

// Registers the types; idempotent and safe on any thread. main calls it
// before any window or device thread exists.
void registerCoreMetaTypes();
