#pragma once

// Qt meta types of the core value types, so that they travel in queued
// signals and string-based connections: "CKvID", "QVector<CKvID>", "DevInfo".

#include "core/controller/DevInfo.h"
#include "KvID.h"

#include <QMetaType>
#include <QVector>

Q_DECLARE_METATYPE(CKvID)

// Registers the types; idempotent and safe on any thread. main calls it
// before any window or device thread exists.
void registerCoreMetaTypes();
