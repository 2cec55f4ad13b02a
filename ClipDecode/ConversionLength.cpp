#include "ConversionLength.h"

#include <algorithm>
#include <cwchar>

namespace {

int64_t shortfallAllowed(int64_t expected)
{
    return std::max<int64_t>(1000000, expected / 100);
}

bool wellShort(int64_t held, int64_t expected)
{
    return expected > 0 && held + shortfallAllowed(expected) < expected;
}

const wchar_t* kindName(bool audio)
{
    return audio ? L"sound" : L"pictures";
}

// What a stream of the source should hold; 0 when it tells nothing of it.
int64_t expectedLength(const StreamLength& stream, bool steadyClock)
{
    if (stream.stated > 0)
        return stream.stated;
    if (steadyClock)
        return stream.span;
    return stream.allStated ? stream.held : 0;
}

// What a stream of the output holds: what its packets state (ffmpeg's
// state it, and a gap in their timestamps holds nothing), else what they
// span.
int64_t heldLength(const StreamLength& stream)
{
    return stream.allStated ? stream.held : stream.span;
}

// The longest a stream of the kind holds: what the source should hold, or
// what the output holds.
int64_t longest(const PacketLengths& lengths, bool audio, bool expected)
{
    int64_t longest = 0;
    for (const StreamLength& stream : lengths.streams)
        if (stream.audio == audio)
            longest = std::max(longest, expected ? expectedLength(stream, lengths.steadyClock) : heldLength(stream));
    return longest;
}

// The sound the source's packets hand the decoder where each states how
// much it holds (sound's packets state their samples); 0 when one does not.
// Silence ffmpeg puts into a gap of the timestamps is nothing decoded.
int64_t soundFed(const PacketLengths& source)
{
    int64_t fed = 0;
    for (const StreamLength& stream : source.streams)
        if (stream.audio && stream.allStated)
            fed = std::max(fed, stream.held);
    return fed;
}

} // namespace

std::wstring lengthShortfall(const PacketLengths& source, const PacketLengths& output, bool soundOnly)
{
    for (bool audio : {true, false}) {
        if (soundOnly && !audio)
            continue;
        const int64_t expected = longest(source, audio, true);
        int64_t converted = longest(output, audio, false);
        if (const int64_t fed = soundFed(source); audio && fed > 0)
            converted = std::min(converted, fed);
        if (!wellShort(converted, expected))
            continue;
        wchar_t text[160];
        std::swprintf(text, sizeof text / sizeof *text,
                      L"the conversion's %ls hold %lld ms of the %lld ms its source should", kindName(audio),
                      static_cast<long long>(converted / 1000), static_cast<long long>(expected / 1000));
        return text;
    }
    return {};
}
