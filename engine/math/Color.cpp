/*
 * Formats a colour as text with three decimals per component and lets streams print that same
 * text.
 */
#include "engine/math/Color.h"

#include <cstdio>
#include <ostream>

namespace Engine {

std::string Color::ToString() const {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "RGBA(%.3f, %.3f, %.3f, %.3f)", r, g, b, a);
    return buffer;
}

std::ostream& operator<<(std::ostream& out, const Color& c) {
    return out << c.ToString();
}

}  // namespace Engine
