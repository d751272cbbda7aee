#include "engine/render/Gradient.h"

#include <algorithm>
#include <cstddef>

#include "engine/math/Mathf.h"

namespace Engine {

namespace {

// Clamped to [0, 1]; NaN reads as 0.
float ClampTime(float time) {
    return time >= 0.0f ? Mathf::Min(time, 1.0f) : 0.0f;
}

template <class Key>
void Normalize(std::vector<Key>& keys) {
    for (Key& key : keys) {
        key.time = ClampTime(key.time);
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// The value of sorted keys at time (already clamped), read by value(key) and blended by lerp.
template <class Key, class Value, class Read, class Blend>
Value Sample(const std::vector<Key>& keys, float time, Read&& value, Blend&& lerp) {
    // The first key after time: keys before it lie at or before time.
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Key& key) { return t < key.time; });
    if (after == keys.begin()) {
        return value(keys.front());
    }
    if (after == keys.end()) {
        return value(keys.back());
    }
    const Key& from = *(after - 1);
    const Key& to = *after;
    // to.time > time >= from.time, so the span is positive.
    const float fraction = (time - from.time) / (to.time - from.time);
    return lerp(value(from), value(to), fraction);
}

}  // namespace

Gradient::Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys) {
    _colorKeys = std::move(colorKeys);
    _alphaKeys = std::move(alphaKeys);
    Normalize(_colorKeys);
    Normalize(_alphaKeys);
}

Color Gradient::Evaluate(float time) const {
    const float t = ClampTime(time);
    Color color = Color::White;
    if (!_colorKeys.empty()) {
        color = Sample<ColorKey, Color>(
            _colorKeys, t, [](const ColorKey& key) { return key.color; },
            [](const Color& a, const Color& b, float f) { return Color::Lerp(a, b, f); });
    }
    if (!_alphaKeys.empty()) {
        color.a = Sample<AlphaKey, float>(
            _alphaKeys, t, [](const AlphaKey& key) { return key.alpha; },
            [](float a, float b, float f) { return Mathf::Lerp(a, b, f); });
    }
    return color;
}

}  // namespace Engine
