#pragma once

#include <cstdint>

namespace Engine {

// Seedable pseudo-random numbers, the same sequence for a seed on every platform and standard library:
// PCG32 (XSH RR), seeded through SplitMix64, with its own conversions to floats and ranges.
class Random {
public:
    // A default-constructed generator is seeded with 0.
    Random() { Seed(0); }
    explicit Random(uint64_t seed) { Seed(seed); }

    // Restarts the sequence; any seed, 0 included, is fine.
    void Seed(uint64_t seed);
    // PCG32's own seeding with a start state and a stream selector, as in its reference implementation.
    void Seed(uint64_t initState, uint64_t stream);

    // 32 uniformly random bits.
    uint32_t NextUInt();

    // Uniform in [0, 1], both ends included.
    float Value() { return UnitFloat(NextUInt()); }

    // Uniform in [min, max], both ends included (in [max, min] when max < min).
    float Range(float min, float max);

    // Uniform in [min, maxExclusive), without modulo bias; min when maxExclusive <= min.
    // Works for the whole int range, e.g. Range(INT_MIN, INT_MAX).
    int Range(int min, int maxExclusive);

    // The generator's whole state in one number: equal for two generators that will draw the same.
    uint64_t Fingerprint() const { return _state ^ (_increment * 0x9E3779B97F4A7C15ull); }

    // The game's shared generator, held by the current EngineContext; the app seeds it at start-up.
    static Random& Shared();

    // Maps 32 random bits to [0, 1]: the top 24 bits over 2^24 - 1, so 0 and 1 are both reachable.
    static float UnitFloat(uint32_t bits) { return static_cast<float>(bits >> 8) / 16777215.0f; }

private:
    uint64_t _state = 0;
    uint64_t _increment = 1;
};

}  // namespace Engine
