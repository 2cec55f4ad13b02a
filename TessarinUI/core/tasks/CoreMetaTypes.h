#pragma once

// Qt meta types of the core value types, so that they travel in queued
// signals and string-based connections: "CKvID", "QVector<CKvID>", "DevInfo";
// and the hash that lets ids key a QHash or QSet.

#include "KvID.h"
#include "core/controller/DevInfo.h"

#include <QHashFunctions>
#include <QMetaType>
#include <QVector>

#include <functional>
#include <string_view>

Q_DECLARE_METATYPE(CKvID)

// Qt's byte hash without a CRC unit (h = 31 h + byte) gives a million items
// of one category only about 130,000 values; the standard library's byte
// hash gives each its own.
inline uint qHash(const CKvID& id, uint seed = 0) noexcept
{
    const size_t hash = std::hash<std::string_view>()(
        std::string_view(reinterpret_cast<const char*>(id.data()), id.size()));
    return static_cast<uint>(hash ^ (hash >> 32)) ^ seed;
}

// Registers the types; idempotent and safe on any thread. main calls it
// before any window or device thread exists.
void registerCoreMetaTypes();
