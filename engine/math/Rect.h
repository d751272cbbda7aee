#pragma once

#include <iosfwd>
#include <string>

#include "engine/math/Vector2.h"

namespace Engine {

// Axis-aligned rectangle: the corner with the smallest coordinates (x, y) and the size. In screen and
// canvas space y points up, so (x, y) is the bottom-left corner.
//
// Contains is half-open: the min edges are inside, the max edges outside, so rectangles that share an
// edge never both contain a point on it (a tap on the seam of two adjacent buttons hits exactly one),
// and a rectangle of zero or negative width or height contains nothing.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    constexpr Rect(const Vector2& position, const Vector2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr Vector2 Position() const { return {x, y}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // x in [x, x + width) and y in [y, y + height); false for NaN coordinates.
    constexpr bool Contains(const Vector2& point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }

    // Component-wise comparison without tolerance.
    constexpr bool ExactlyEquals(const Rect& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }

    // "(x:0.00, y:0.00, width:0.00, height:0.00)"
    std::string ToString() const;
};

std::ostream& operator<<(std::ostream& out, const Rect& rect);

}  // namespace Engine
