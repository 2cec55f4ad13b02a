// A conversion is whole when its source holds what it states (or, on a
// steady clock, what it spans) and its output holds the sound and pictures
// of the source, each short by no more than a second or 1 %, whichever is
// more. A conversion to sound alone asks nothing of pictures.

#include "ConversionLength.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr int64_t UsPerMs = 1000;

StreamLength sound(int64_t heldMs, int64_t spanMs, int64_t statedMs)
{
    return {true, heldMs * UsPerMs, spanMs * UsPerMs, statedMs * UsPerMs};
}

StreamLength pictures(int64_t heldMs, int64_t spanMs, int64_t statedMs)
{
    return {false, heldMs * UsPerMs, spanMs * UsPerMs, statedMs * UsPerMs};
}

// Sound and pictures that hold, span and state ms each.
PacketLengths whole(int64_t ms)
{
    return {{sound(ms, ms, ms), pictures(ms, ms, ms)}, true};
}

} // namespace

TEST(ConversionLength, ShortOnlyByMoreThanASecondAndMoreThanOnePercent)
{
    struct Case
    {
        const char* what;
        PacketLengths source;
        std::optional<PacketLengths> output;
        bool soundOnly;
        bool fallsShort;
    };
    const PacketLengths soundOf10s{{sound(10000, 10000, 0)}, true};
    const Case cases[] = {
        {"whole", whole(10000), whole(10000), false, false},
        {"the output short by a second", whole(10000), whole(9000), false, false},
        {"the output short by more than a second", whole(10000), whole(8999), false, true},
        {"the output of a long source short by 1 %", whole(200000), whole(198000), false, false},
        {"the output of a long source short by more than 1 %", whole(200000), whole(197999), false, true},
        {"the output's pictures short", whole(10000), PacketLengths{{sound(10000, 10000, 0), pictures(5000, 5000, 0)}},
         false, true},
        {"the output without pictures", whole(10000), soundOf10s, false, true},
        {"no output", whole(10000), std::nullopt, false, true},
        {"the source's sound short of what it states", PacketLengths{{sound(5000, 10000, 10000)}, true}, soundOf10s,
         false, true},
        {"the source's pictures short of what they span on a steady clock",
         PacketLengths{{pictures(5000, 10000, 0)}, true}, PacketLengths{{pictures(5000, 5000, 0)}}, false, true},
        {"the source's pictures short of what they span on a clock that jumps",
         PacketLengths{{pictures(5000, 10000, 0)}, false}, PacketLengths{{pictures(5000, 5000, 0)}}, false, false},
        {"the longest sound counts", PacketLengths{{sound(10000, 10000, 10000), sound(3000, 3000, 3000)}, true},
         PacketLengths{{sound(3000, 3000, 0)}}, false, true},
        {"to sound alone, the output without pictures", whole(10000), soundOf10s, true, false},
        {"to sound alone, the source's pictures short",
         PacketLengths{{sound(10000, 10000, 10000), pictures(5000, 10000, 10000)}, true}, soundOf10s, true, false},
        {"to sound alone, the output's sound short", whole(10000), PacketLengths{{sound(5000, 5000, 0)}}, true, true},
    };
    for (const Case& c : cases) {
        const std::wstring shortfall = lengthShortfall(c.source, c.output, c.soundOnly);
        EXPECT_EQ(!shortfall.empty(), c.fallsShort) << c.what << ": " << testing::PrintToString(shortfall);
    }
}
