#pragma once

#include "MediaInfoReader.h"

#include <cstdint>
#include <optional>
#include <string>

// Whether a conversion holds its whole source, told by the lengths that the
// packets of both hold (MediaInfoReader::packetLengths). The source falls
// short where a stream holds well less than its header states, or, where
// its clock runs steadily, than it spans (its demuxer skipped a damaged
// stretch); the output, where it holds well less sound or pictures than the
// source. "Well less": short by more than a second and more than 1 %, the
// encoders' padding and rounding.

// What falls short, for the log; empty when nothing does. output is
// nothing when the output does not open as media. soundOnly: the
// conversion keeps the source's sound only.
std::wstring lengthShortfall(const PacketLengths& source, const std::optional<PacketLengths>& output, bool soundOnly);
