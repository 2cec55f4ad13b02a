#pragma once

#include "MediaInfoReader.h"

#include <cstdint>
#include <string>

// Whether a conversion holds its whole source, told by what the decoder got
// out of the source: the output's sound and pictures, each against what the
// source should hold of that kind. That is the length its header states,
// else, in a container whose clock runs steadily, the span of its
// timestamps, else what its packets state they hold when every one states
// it; nothing is expected of a stream that tells none of these. The output
// falls short where it holds well less: by more than a second and more than
// 1 %, the encoders' padding and rounding.

// What falls short, for the log; empty when nothing does. soundOnly: the
// conversion keeps the source's sound only.
std::wstring lengthShortfall(const PacketLengths& source, const PacketLengths& output, bool soundOnly);
