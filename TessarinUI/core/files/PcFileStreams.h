#pragma once

// Which streams a file of the PC holds, as the video conversion library
// reads them (IKvDecodeInterface::GetContent, the reader the device
// library's import uses too): whether a file of a video container is a song
// or a video.

#include "ClipDecodeInterface.h"

#include <QString>

#include <functional>

struct PcFileStreams
{
    bool read = false; // false: failure tells why
    MediaContent held;
    QString failure;

    bool soundAlone() const { return read && held.soundAlone(); }
};

// Worker only: reads the streams of a regular file, opened without blocking
// (a FIFO or a device is refused before anything is read), within the
// library's bound of time or until stopped() answers true (asked every 50 ms
// or so; a read that stalls is left to end on its own).
PcFileStreams readPcFileStreams(const QString& path, const std::function<bool()>& stopped);

// Worker only: maps the video conversion library and has it open the FFmpeg
// libraries, so that the first song or video a session reads, copies or
// converts waits for neither; false when the conversion library cannot be
// loaded (logged).
bool preloadVideoLibrary();
