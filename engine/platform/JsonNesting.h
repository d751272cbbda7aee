#pragma once

#include <cstddef>
#include <stdexcept>
#include <string_view>

namespace Engine {

// The nesting limit of every JSON text the game reads, checked before the text is parsed: a value nested
// deeper would be copied and destroyed by recursion as deep as the text.
class JsonNesting {
public:
    static constexpr std::size_t maxDepth = 64;

    // The deepest nesting of arrays and objects in `text` (0 for a scalar). Brackets inside strings do
    // not count; text that is not JSON gives some number, and the parser reports it.
    static std::size_t Depth(std::string_view text);
    // Throws std::runtime_error ("nested deeper than 64 levels") when `text` is nested beyond maxDepth.
    static void Check(std::string_view text);
};

}  // namespace Engine
