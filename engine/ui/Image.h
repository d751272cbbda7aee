#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Engine {

// A picture; the fill amount shows a part of it (a progress bar), 0 = nothing, 1 = all of it.
class Image : public Component {
public:
    Color color = Color(1, 1, 1, 1);
    std::string sprite;  ///< Name of the authored picture; empty draws a plain rectangle.

    float fillAmount() const { return _fillAmount; }
    // Clamped to [0, 1]; NaN counts as 0.
    void SetFillAmount(float amount);

private:
    float _fillAmount = 1;
};

}  // namespace Engine
