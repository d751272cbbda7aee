#pragma once

#include <array>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace Engine {

// The size of the game's window (or browser canvas) in pixels, which canvases scale their layout to.
// Defaults to a portrait phone, 1080 x 1920, until the window backend reports the real size. The size
// is the current EngineContext's (UiState).
class Screen {
public:
    static constexpr int kDefaultWidth = 1080;   ///< Pixels.
    static constexpr int kDefaultHeight = 1920;  ///< Pixels.

    static int width();
    static int height();
    static Vector2 size() { return {static_cast<float>(width()), static_cast<float>(height())}; }
    // (0, 0, width, height): the whole screen, origin bottom-left.
    static Rect rect() { return {Vector2::Zero, size()}; }

    // A size below one pixel in either direction is refused (returns false and keeps the current size).
    static bool SetResolution(int width, int height);

    // Pixels at each edge kept clear of controls (a notch, rounded corners, a home indicator); none
    // by default. Negative or non-finite insets count as 0.
    static void SetSafeAreaInsets(float left, float top, float right, float bottom);
    // The insets as set: left, top, right, bottom.
    static std::array<float, 4> SafeAreaInsets();
    // The screen inside the insets (at least one pixel each way), origin bottom-left.
    static Rect safeArea();
    // Where the reference portrait frame of referenceSize (canvas units) sits: scaled to fit the safe
    // area whole, centred in it. Pixels, origin bottom-left. The screens lay out in this frame and the
    // cameras show in it what they show on a reference screen.
    static Rect ReferenceFrame(Vector2 referenceSize = {1080, 1920});
};

}  // namespace Engine
