#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Engine {

// The outline an image is drawn in; the rounded rectangle and the circle are drawn procedurally.
enum class ImageShape {
    Rectangle,
    RoundedRectangle,  ///< corners of cornerRadius
    Circle,            ///< the largest circle centred in the rect
};

// How the fill amount cuts the image: from the left edge rightwards, or as a pie from the top,
// clockwise.
enum class FillMethod { Horizontal, Radial };

// A picture; the fill amount shows a part of it (a progress bar), 0 = nothing, 1 = all of it.
class Image : public Component {
public:
    Color color = Color(1, 1, 1, 1);
    std::string sprite;  ///< Name of the authored picture; empty draws a plain rectangle.
    ImageShape shape = ImageShape::Rectangle;
    float cornerRadius = 0;  ///< Canvas units; limited to half the shorter side.
    FillMethod fillMethod = FillMethod::Horizontal;
    // Multiplies color at the bottom edge: a vertical gradient from color at the top.
    Color bottomTint = Color(1, 1, 1, 1);
    // A soft shadow this many canvas units below the image (0: none).
    float shadow = 0;

    float fillAmount() const { return _fillAmount; }
    // Clamped to [0, 1]; NaN counts as 0.
    void SetFillAmount(float amount);

private:
    float _fillAmount = 1;
};

}  // namespace Engine
