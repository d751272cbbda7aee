/*
 * Folds bytes one by one into the running hash; empty input returns it unchanged.
 */
#include "engine/platform/ContentHash.h"

namespace Engine {

std::uint64_t ContentHash::Extend(std::uint64_t hash, std::string_view bytes) {
    constexpr std::uint64_t prime = 0x100000001b3ull;
    for (const char c : bytes) {
        // Without the cast, bytes from 0x80 up could sign-extend into the high bits.
        hash = (hash ^ static_cast<unsigned char>(c)) * prime;
    }
    return hash;
}

}  // namespace Engine
