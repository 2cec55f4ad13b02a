#pragma once

// Which streams a file of the PC holds, as the video conversion library
// reads them (IKvDecodeInterface::GetStreams, the reader the device
// library's import uses too): whether a Matroska file is a song or a video.

#include <QString>

struct PcFileStreams
{
    bool read = false; // false: failure tells why
    bool sound = false;
    bool video = false; // pictures other than a cover
    QString failure;

    // Sound and no video.
    bool soundAlone() const { return read && sound && !video; }
};

// Worker only: reads the streams of a regular file, opened without blocking
// (a FIFO or a device is refused before anything is read), within the
// library's bound of time.
PcFileStreams readPcFileStreams(const QString& path);
