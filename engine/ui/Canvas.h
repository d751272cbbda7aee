#pragma once

#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

class GameObject;
class World;

// The root of a screen's UI: a screen-space overlay that fills the screen. Its elements (RectTransforms
// below it) are laid out in canvas units, which scale with the screen size like a common canvas scaler
// in "scale with screen size" mode:
//
//   scale = 2 ^ lerp(log2(screen.width / reference.width), log2(screen.height / reference.height), match)
//
// with match = matchWidthOrHeight clamped to [0, 1] (0 keeps the reference width across the screen,
// 1 the reference height, between them a logarithmic blend). The canvas's rect is
// (0, 0, screen / scale): at the reference resolution one unit is one pixel.
//
// With scaleMode FitReference (the game's screens) the scale instead fits the whole reference rect into
// the screen's safe area (Screen::ReferenceFrame), and the elements directly below the canvas lay out in
// the region they name: the reference rect centred in the safe area, the column of its width over the
// safe area's full height, or the whole screen. On a wider screen the reference rect is a portrait
// column with the screen beside it; on a taller one the column reaches past it at the top and bottom.
// At the reference resolution, without insets, all three are the canvas rect.
//
// A canvas takes pointer input while it is active and enabled; higher sortingOrder is on top, and of
// two canvases with the same order the later created one. A canvas on an object below another canvas
// is a canvas of its own: it still fills the screen, sorts by its own order, and its subtree is not
// part of the outer canvas.
class Canvas final : public Component {
public:
    enum class ScaleMode {
        ScaleWithScreenSize,  ///< the blend of matchWidthOrHeight; every region is the canvas rect
        FitReference,         ///< the reference rect fitted whole into the safe area
    };

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};  ///< Canvas units.
    float matchWidthOrHeight = 0;             ///< 0 scales by the width, 1 by the height, between blends.
    int sortingOrder = 0;

    // Canvas units to pixels; 1 when the reference resolution is not positive and finite.
    float ScaleFactor() const;
    // (0, 0, screen size / ScaleFactor()).
    Rect CanvasRect() const;
    // The rect an element directly below the canvas lays out in, canvas units.
    Rect RegionRect(LayoutRegion region) const;
    // The screen's safe area, canvas units.
    Rect SafeRect() const;
    // RegionRect of the child's region (Reference for a child without a RectTransform).
    Rect ChildRect(const GameObject& child) const;
    // A rect or point in canvas units of this canvas to screen pixels, and back.
    Rect ToScreen(const Rect& canvasRect) const { return Scaled(canvasRect, ScaleFactor()); }
    Vector2 ToScreen(const Vector2& canvasPoint) const { return canvasPoint * ScaleFactor(); }
    Vector2 ScreenToCanvas(const Vector2& screenPoint) const { return screenPoint / ScaleFactor(); }

    // The top-most element of this canvas alone whose rect contains the screen point: searched in
    // reverse depth-first order (the last child first, a child before its parent), skipping inactive
    // and pending-destroy objects with their subtrees, and nested canvases; only enabled RectTransforms
    // with raycastTarget count, the canvas's own object never does. nullptr when none.
    GameObject* Raycast(const Vector2& screenPoint) const;

    // The canvases of world that take input, top-most first.
    static std::vector<Canvas*> InputCanvases(const World& world);

    void OnCreate() override;

    static Rect Scaled(const Rect& r, float scale) {
        return {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
    }
};

}  // namespace Engine
