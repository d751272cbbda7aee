#pragma once

#include <vector>

#include "engine/math/Color.h"

namespace Engine {

// A colour ramp over positions 0 to 1: colour keys, and optionally alpha keys, each at a time in [0, 1].
//
// Evaluate(t) clamps t to [0, 1] (NaN reads as 0) and blends linearly between the two keys around t;
// before the first key it gives the first key, after the last the last. Several keys at one time make a
// step: at that time and after it the last of them applies. Without colour keys the colour is white; one
// key gives its colour everywhere. Without alpha keys the alpha is blended from the colour keys' own
// alpha; with alpha keys it comes from them alone, by the same rules.
class Gradient {
public:
    struct ColorKey {
        Color color;
        float time = 0.0f;  ///< Position on the ramp, 0 to 1.
    };
    struct AlphaKey {
        float alpha = 1.0f;
        float time = 0.0f;  ///< Position on the ramp, 0 to 1.
    };

    Gradient() = default;
    Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys = {});

    // Replaces the keys. Times are clamped to [0, 1] (NaN to 0) and the keys sorted by time; keys at the
    // same time keep their order.
    void SetKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys = {});
    const std::vector<ColorKey>& colorKeys() const { return _colorKeys; }
    const std::vector<AlphaKey>& alphaKeys() const { return _alphaKeys; }

    Color Evaluate(float time) const;

private:
    std::vector<ColorKey> _colorKeys;
    std::vector<AlphaKey> _alphaKeys;
};

}  // namespace Engine
