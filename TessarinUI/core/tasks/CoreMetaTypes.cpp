/*
 * Hashes ids for Qt containers and registers the core value types. qHash feeds an id's bytes to
 * sipHash13 under a process-wide key, then narrows the 64-bit result to uint.
 */
#include "core/tasks/CoreMetaTypes.h"

#include "ThreadHandOver.h"

#include <QRandomGenerator>

#include <cstdint>
#include <cstring>

namespace {

constexpr uint64_t rotateLeft(uint64_t value, int bits)
{
    // bits must lie between 1 and 63, since 0 would shift by 64, which is undefined.
    return (value << bits) | (value >> (64 - bits));
}

// SipHash with one compression and three finalisation rounds, as hash
// tables use it, of size bytes under the key (k0, k1).
uint64_t sipHash13(const unsigned char* data, std::size_t size, uint64_t k0, uint64_t k1)
{
    uint64_t v0 = k0 ^ 0x736f6d6570736575ull;
    uint64_t v1 = k1 ^ 0x646f72616e646f6dull;
    uint64_t v2 = k0 ^ 0x6c7967656e657261ull;
    uint64_t v3 = k1 ^ 0x7465646279746573ull;
    const auto round = [&] {
        v0 += v1;
        v1 = rotateLeft(v1, 13) ^ v0;
        v0 = rotateLeft(v0, 32);
        v2 += v3;
        v3 = rotateLeft(v3, 16) ^ v2;
        v0 += v3;
        v3 = rotateLeft(v3, 21) ^ v0;
        v2 += v1;
        v1 = rotateLeft(v1, 17) ^ v2;
        v2 = rotateLeft(v2, 32);
    };
    const auto compress = [&](uint64_t word) {
        v3 ^= word;
        round();
        v0 ^= word;
    };
    // For 10 bytes, whole is 8: one full word is compressed and two bytes are left for the last
    // word.
    const std::size_t whole = size - size % 8;
    for (std::size_t i = 0; i < whole; i += 8) {
        uint64_t word = 0;
        for (int b = 7; b >= 0; --b)
            word = (word << 8) | data[i + static_cast<std::size_t>(b)];
        compress(word);
    }
    // The tail has at most 7 bytes, so it never reaches the top byte, which holds the size modulo
    // 256.
    uint64_t last = static_cast<uint64_t>(size) << 56;
    for (std::size_t i = whole; i < size; ++i)
        last |= static_cast<uint64_t>(data[i]) << (8 * (i - whole));
    compress(last);
    v2 ^= 0xff;
    round();
    round();
    round();
    return v0 ^ v1 ^ v2 ^ v3;
}

// The process's key of the id hash, drawn from the system's random source.
struct IdHashKey
{
    uint64_t k0 = QRandomGenerator::system()->generate64();
    uint64_t k1 = QRandomGenerator::system()->generate64();
};

} // namespace

uint qHash(const CKvID& id, uint seed) noexcept
{
    // Drawn on the first call and then constant, because a changed key would make stored ids
    // unfindable.
    static const IdHashKey key;
    const uint64_t hash = sipHash13(id.data(), id.size(), key.k0 ^ seed, key.k1);
    return static_cast<uint>(hash ^ (hash >> 32));
}

void registerCoreMetaTypes()
{
    registerQueuedMetaType<CKvID>("CKvID");
    registerQueuedMetaType<QVector<CKvID>>("QVector<CKvID>");
    registerQueuedMetaType<DevInfo>("DevInfo");
}
