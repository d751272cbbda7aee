/*
 * Measures bracket depth in one pass with a counter instead of recursion, so even very deep text
 * costs no extra stack, and throws when the limit is passed.
 */
#include "engine/platform/JsonNesting.h"

#include <string>

namespace Engine {

std::size_t JsonNesting::Depth(std::string_view text) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so \" does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                ++depth;
                deepest = depth > deepest ? depth : deepest;
                break;
            case ']':
            case '}':
                // The depth is unsigned: a stray closing bracket at zero must not wrap it to a
                // huge value.
                depth -= depth > 0 ? 1 : 0;
                break;
            default:
                break;
        }
    }
    return deepest;
}

void JsonNesting::Check(std::string_view text) {
    if (Depth(text) > maxDepth) {
        throw std::runtime_error("nested deeper than " + std::to_string(maxDepth) + " levels");
    }
}

}  // namespace Engine
