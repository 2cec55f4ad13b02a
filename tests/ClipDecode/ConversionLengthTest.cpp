// A conversion is whole when its output holds the sound and pictures its
// source should: the length the source states, else what it spans on a
// steady clock, else what its packets state when each states it; short by
// no more than a second or 1 %, whichever is more. A packet that states no
// duration counts for no less than the source states or spans. A conversion
// to sound alone asks nothing of pictures.

#include "ConversionLength.h"

#include <gtest/gtest.h>

namespace {

constexpr int64_t UsPerMs = 1000;

StreamLength stream(bool audio, int64_t heldMs, bool allStated, int64_t spanMs, int64_t statedMs)
{
    return {audio, heldMs * UsPerMs, allStated, spanMs * UsPerMs, statedMs * UsPerMs};
}

StreamLength sound(int64_t heldMs, int64_t spanMs, int64_t statedMs, bool allStated = true)
{
    return stream(true, heldMs, allStated, spanMs, statedMs);
}

StreamLength pictures(int64_t heldMs, int64_t spanMs, int64_t statedMs, bool allStated = true)
{
    return stream(false, heldMs, allStated, spanMs, statedMs);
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
        PacketLengths output;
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
        {"an output of nothing", whole(10000), PacketLengths{}, false, true},
        {"sound packets that skip a stretch, its gap filled with silence",
         PacketLengths{{sound(7000, 10000, 0), pictures(10000, 10000, 0)}, true}, whole(10000), false, true},
        {"an output whose sound spans the source with a gap", whole(10000),
         PacketLengths{{sound(7000, 10000, 0), pictures(10000, 10000, 0)}}, false, true},
        {"sound in packets of 1.8 s that state no duration, decoded whole",
         PacketLengths{{sound(0, 1800, 3550, false)}, true}, PacketLengths{{sound(3550, 3550, 0)}}, false, false},
        {"pictures 120 ms apart whose packets state 33 ms, decoded whole",
         PacketLengths{{pictures(1188, 4233, 4200)}, true}, PacketLengths{{pictures(4100, 4100, 0)}}, false, false},
        {"the output short of what the source states (a file cut short)",
         PacketLengths{{sound(5000, 5000, 10000)}, true}, PacketLengths{{sound(5000, 5000, 0)}}, false, true},
        {"without a stated length, short of the span on a steady clock",
         PacketLengths{{pictures(10000, 10000, 0)}, true}, PacketLengths{{pictures(5000, 5000, 0)}}, false, true},
        {"on a clock that jumps, short of what every packet states", PacketLengths{{sound(10000, 3600000, 0)}, false},
         PacketLengths{{sound(5000, 5000, 0)}}, false, true},
        {"on a clock that jumps, whole to what every packet states", PacketLengths{{sound(10000, 3600000, 0)}, false},
         PacketLengths{{sound(10000, 10000, 0)}}, false, false},
        {"on a clock that jumps, packets without durations tell nothing",
         PacketLengths{{pictures(0, 3600000, 0, false)}, false}, PacketLengths{{pictures(5000, 5000, 0)}}, false,
         false},
        {"the longest sound counts", PacketLengths{{sound(10000, 10000, 10000), sound(3000, 3000, 3000)}, true},
         PacketLengths{{sound(3000, 3000, 0)}}, false, true},
        {"to sound alone, the output without pictures", whole(10000), soundOf10s, true, false},
        {"to sound alone, the source's pictures longer",
         PacketLengths{{sound(10000, 10000, 10000), pictures(20000, 20000, 20000)}, true}, soundOf10s, true, false},
        {"to sound alone, the output's sound short", whole(10000), PacketLengths{{sound(5000, 5000, 0)}}, true, true},
    };
    for (const Case& c : cases) {
        const std::wstring shortfall = lengthShortfall(c.source, c.output, c.soundOnly);
        EXPECT_EQ(!shortfall.empty(), c.fallsShort) << c.what << ": " << testing::PrintToString(shortfall);
    }
}
