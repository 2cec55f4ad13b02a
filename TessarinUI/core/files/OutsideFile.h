#pragma once

// Reading a file of the PC that someone else may have shaped.

#include <QByteArray>
#include <QString>

// The whole file into bytes: only a regular file, opened without blocking
// (a FIFO or a device is refused before anything is read), of at most
// maxBytes. False, with bytes empty, otherwise.
bool readOutsideFile(const QString& path, QByteArray& bytes, qint64 maxBytes);
