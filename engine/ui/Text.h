#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Engine {

enum class TextAlignment { Left, Center, Right };
enum class TextVerticalAlignment { Top, Middle, Bottom };

// A text label, drawn in DejaVu Sans inside its rect.
class Text : public Component {
public:
    std::string text;  ///< UTF-8; '\n' starts a new line.
    Color color = Color(1, 1, 1, 1);
    // Height of a line's ascent plus descent in canvas units; 0 (or not a positive number) takes 55% of
    // the rect's height.
    float fontSize = 0;
    bool bold = false;
    TextAlignment alignment = TextAlignment::Center;
    TextVerticalAlignment verticalAlignment = TextVerticalAlignment::Middle;
    // Breaks lines at spaces (a word wider than the rect at any character) to keep within the width.
    bool wrap = true;
    // Shrinks the text, down to half its size (further when that is still taller than the rect), until
    // it fits the rect.
    bool bestFit = true;
};

}  // namespace Engine
