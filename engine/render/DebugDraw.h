#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/platform/EngineContext.h"

namespace Engine {

// Guide lines in world space for development views. Producers add lines every frame; the renderer (or a
// test) reads them and clears the list once per frame. The list is the current EngineContext's: the
// static functions reach its instance.
class DebugDraw {
public:
    // An empty list (the engine context makes the instance on first use).
    DebugDraw() = default;

    struct Line {
        Vector3 from;
        Vector3 to;
        Color color;
    };

    static void AddLine(const Vector3& from, const Vector3& to, const Color& color) {
        Lines().push_back({from, to, color});
    }
    static std::vector<Line>& Lines() { return EngineContext::Current().debugDraw.GetOrCreate()._lines; }
    static void Clear() { Lines().clear(); }

private:
    std::vector<Line> _lines;
};

}  // namespace Engine
