/*
 * Keeps the screen size and safe-area insets in the current UiState and derives the usable
 * rectangles from them. Each query computes from that state afresh, so it follows the latest
 * SetResolution and SetSafeAreaInsets.
 */
#include "engine/ui/Screen.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiState.h"

namespace Engine {

int Screen::width() {
    return UiState::Current().screenWidth;
}

int Screen::height() {
    return UiState::Current().screenHeight;
}

bool Screen::SetResolution(int width, int height) {
    if (width < 1 || height < 1) {
        return false;
    }
    UiState& state = UiState::Current();
    state.screenWidth = width;
    state.screenHeight = height;
    return true;
}

void Screen::SetSafeAreaInsets(float left, float top, float right, float bottom) {
    auto clean = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; };
    UiState& state = UiState::Current();
    state.safeLeft = clean(left);
    state.safeTop = clean(top);
    state.safeRight = clean(right);
    state.safeBottom = clean(bottom);
}

std::array<float, 4> Screen::SafeAreaInsets() {
    const UiState& state = UiState::Current();
    return {state.safeLeft, state.safeTop, state.safeRight, state.safeBottom};
}

Rect Screen::safeArea() {
    const UiState& state = UiState::Current();
    const float w = static_cast<float>(state.screenWidth);
    const float h = static_cast<float>(state.screenHeight);
    // Leaves at least one pixel: on a 1080 wide screen a left inset of 2000 becomes 1079, and the
    // width below comes out as 1.
    const float left = std::min(state.safeLeft, w - 1);
    const float bottom = std::min(state.safeBottom, h - 1);
    const float width = std::max(1.0f, w - left - state.safeRight);
    const float height = std::max(1.0f, h - bottom - state.safeTop);
    return {left, bottom, width, height};
}

Rect Screen::ReferenceFrame(Vector2 referenceSize) {
    const Rect safe = safeArea();
    // Written as a negated test so that NaN, which fails every comparison, also falls back to the
    // safe area.
    if (!(referenceSize.x > 0 && referenceSize.y > 0 && std::isfinite(referenceSize.x) &&
          std::isfinite(referenceSize.y))) {
        return safe;
    }
    // The smaller ratio makes both sides fit: 1080 x 1920 in a 1080 x 2400 area scales by 1 and
    // leaves 240 pixels above and below.
    const float scale = std::min(safe.width / referenceSize.x, safe.height / referenceSize.y);
    const Vector2 size = referenceSize * scale;
    return {safe.Center() - size * 0.5f, size};
}

}  // namespace Engine
