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

// A keyed hash (SipHash-1-3) of the id's bytes under a key drawn at random
// once per process, with seed mixed into the key: ids a device lists
// cannot be chosen to share buckets, as they could under a hash that is the
// same in every run (the standard library's byte hash), and Qt's byte hash
// without a CRC unit (h = 31 h + byte) would give a million items of one
// category only about 130,000 values.
uint qHash(const CKvID& id, uint seed = 0) noexcept;

// Registers the types; idempotent and safe on any thread. main calls it
// before any window or device thread exists.
void registerCoreMetaTypes();
