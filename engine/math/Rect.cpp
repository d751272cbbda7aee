/*
 * Formats a rectangle as text with two decimals per value; the stream operator prints the same
 * string.
 */
#include "engine/math/Rect.h"

#include <cstdio>
#include <ostream>

namespace Engine {

std::string Rect::ToString() const {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", x, y, width, height);
    return buffer;
}

std::ostream& operator<<(std::ostream& out, const Rect& rect) {
    return out << rect.ToString();
}

}  // namespace Engine
