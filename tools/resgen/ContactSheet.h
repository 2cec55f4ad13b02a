#pragma once

// One picture that shows every generated image with its name, so that a
// person can look over the whole set at once.

#include "ResourceManifest.h"

#include <QDir>
#include <QImage>

namespace resgen {

QImage contactSheet(const QVector<ResourceEntry>& entries, const QDir& resDir);

} // namespace resgen
