#pragma once

#include <cstdint>
#include <string_view>

namespace Engine {

// A 64-bit FNV-1a hash of bytes that can be carried on piece by piece: Extend(Extend(start, a), b) is the
// hash of a followed by b. Tells a file's contents from others that differ by accident, not by design.
class ContentHash {
public:
    static constexpr std::uint64_t start = 0xcbf29ce484222325ull;

    static std::uint64_t Extend(std::uint64_t hash, std::string_view bytes);
    static std::uint64_t Of(std::string_view bytes) { return Extend(start, bytes); }
};

}  // namespace Engine
