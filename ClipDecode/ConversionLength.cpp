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

std::wstring shortfallText(const wchar_t* whose, bool audio, int64_t held, int64_t expected, const wchar_t* measure)
{
    wchar_t text[160];
    std::swprintf(text, sizeof text / sizeof *text, L"%ls %ls hold %lld ms of the %lld ms %ls", whose, kindName(audio),
                  static_cast<long long>(held / 1000), static_cast<long long>(expected / 1000), measure);
    return text;
}

// The longest stream of the kind, in held length; 0 without one.
int64_t longestHeld(const PacketLengths& lengths, bool audio)
{
    int64_t longest = 0;
    for (const StreamLength& stream : lengths.streams)
        if (stream.audio == audio)
            longest = std::max(longest, stream.held);
    return longest;
}

std::wstring sourceShortfall(const PacketLengths& source, bool soundOnly)
{
    for (const StreamLength& stream : source.streams) {
        if (soundOnly && !stream.audio)
            continue;
        if (wellShort(stream.held, stream.stated))
            return shortfallText(L"its", stream.audio, stream.held, stream.stated, L"stated");
        if (source.steadyClock && wellShort(stream.held, stream.span))
            return shortfallText(L"its", stream.audio, stream.held, stream.span, L"they span");
    }
    return {};
}

std::wstring outputShortfall(const PacketLengths& source, const PacketLengths& output, bool soundOnly)
{
    for (bool audio : {true, false}) {
        if (soundOnly && !audio)
            continue;
        const int64_t expected = longestHeld(source, audio);
        if (const int64_t converted = longestHeld(output, audio); wellShort(converted, expected))
            return shortfallText(L"the conversion's", audio, converted, expected, L"its source holds");
    }
    return {};
}

} // namespace

std::wstring lengthShortfall(const PacketLengths& source, const std::optional<PacketLengths>& output, bool soundOnly)
{
    if (std::wstring shortfall = sourceShortfall(source, soundOnly); !shortfall.empty())
        return shortfall;
    return outputShortfall(source, output.value_or(PacketLengths{}), soundOnly);
}
