#pragma once

#include <string>

#include "engine/math/Color.h"

namespace Engine {

// How a surface is drawn. Authored materials are registered as assets by name (see Assets).
struct Material {
    std::string name;
    Color color = Color(1, 1, 1, 1);
    bool transparent = false;  ///< Blended with what lies behind (colour alpha below 1).
};

}  // namespace Engine
