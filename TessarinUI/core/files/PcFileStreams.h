#pragma once

// Which streams a file of the PC holds, as the video conversion library
// reads them (IKvDecodeInterface::GetStreams, the reader the device
// library's import uses too): whether a Matroska file is a song or a video.

#include "ClipDecodeInterface.h"

#include <QString>

struct PcFileStreams
{
    bool read = false; // false: failure tells why
    MediaStreams held;
    QString failure;

    bool soundAlone() const { return read && held.soundAlone(); }
};

// Worker only: reads the streams of a regular file, opened without blocking
// (a FIFO or a device is refused before anything is read), within the
// library's bound of time.
PcFileStreams readPcFileStreams(const QString& path);
