#include "engine/platform/Random.h"

#include <algorithm>

#include "engine/platform/EngineContext.h"

namespace Engine {

namespace {

uint64_t SplitMix64(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

}  // namespace

void Random::Seed(uint64_t seed) {
    // SplitMix64 spreads nearby seeds such as 1, 2, 3 over unrelated states and streams.
    uint64_t mix = seed;
    uint64_t initState = SplitMix64(mix);
    uint64_t stream = SplitMix64(mix);
    Seed(initState, stream);
}

void Random::Seed(uint64_t initState, uint64_t stream) {
    _state = 0;
    _increment = (stream << 1) | 1;
    NextUInt();
    _state += initState;
    NextUInt();
}

uint32_t Random::NextUInt() {
    uint64_t old = _state;
    _state = old * 6364136223846793005ull + _increment;
    auto xorShifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
    auto rotation = static_cast<uint32_t>(old >> 59);
    return (xorShifted >> rotation) | (xorShifted << ((32 - rotation) & 31));
}

float Random::Range(float min, float max) {
    float value = min + (max - min) * Value();
    // Rounding can carry min + (max - min) one step past max.
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) {
        return min;
    }
    // Lemire's multiply-and-reject: the high word of bits * span is the result, and the low word tells
    // whether the draw fell in the few values that would make some results more likely than others.
    auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - static_cast<int64_t>(min));
    uint64_t product = static_cast<uint64_t>(NextUInt()) * span;
    auto low = static_cast<uint32_t>(product);
    if (low < span) {
        uint32_t threshold = (0u - span) % span;  // 2^32 mod span
        while (low < threshold) {
            product = static_cast<uint64_t>(NextUInt()) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(product >> 32));
}

Random& Random::Shared() {
    return EngineContext::Current().random;
}

}  // namespace Engine
