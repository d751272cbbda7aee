#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace Engine {

// Guide lines in world space for development views. Producers add lines every frame; the renderer (or a
// test) reads them and clears the list once per frame.
class DebugDraw {
public:
    struct Line {
        Vector3 from;
        Vector3 to;
        Color color;
    };

    static void AddLine(const Vector3& from, const Vector3& to, const Color& color) {
        Lines().push_back({from, to, color});
    }
    static std::vector<Line>& Lines() {
        static std::vector<Line> lines;
        return lines;
    }
    static void Clear() { Lines().clear(); }
};

}  // namespace Engine
