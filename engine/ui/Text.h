#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Engine {

// A text label.
class Text : public Component {
public:
    std::string text;
    Color color = Color(1, 1, 1, 1);
};

}  // namespace Engine
