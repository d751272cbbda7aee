#pragma once

#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace Engine {

class Canvas;
class World;

// Which part of the screen an element directly below a canvas lays out in (see Canvas). Deeper
// elements lay out in their parent's rect whatever their region says.
enum class LayoutRegion {
    Reference,  ///< the reference portrait frame, fitted whole into the safe area
    Column,     ///< the frame's width, the safe area's full height: bars pinned to the top or bottom
    Screen,     ///< the whole screen, insets included: backgrounds
};

// The rectangle of a UI element, anchored in its parent's rectangle.
// All values are canvas units (the canvas's reference resolution; see Canvas), origin bottom-left, y up.
//
//   - anchorMin / anchorMax: corners of the anchor box, as fractions (0..1) of the parent rect.
//     Equal anchors pin the element to a point; different anchors stretch it with the parent.
//   - sizeDelta: the element's size minus the anchor box's size (its size when the anchors are equal).
//   - pivot: the point of the element (fractions of its own size) that anchoredPosition places.
//   - anchoredPosition: the pivot's offset from the point of the anchor box at the same fractions.
//
// The parent rect is the rect of the nearest ancestor that has a RectTransform or a Canvas (objects with
// neither in between are skipped), so parents are the object's transform parents; the 3D pose of the
// transform plays no part. The object that carries a Canvas always has the canvas's rect, whatever its
// own RectTransform says. Outside any canvas the top parent is the screen at one unit per pixel.
//
// Nothing is cached: every query walks up the parents (a few component look-ups per level), so the
// result always reflects the current fields and screen size.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};  ///< Fractions of the parent's rect.
    Vector2 anchorMax{0.5f, 0.5f};  ///< Fractions of the parent's rect.
    Vector2 pivot{0.5f, 0.5f};      ///< Fractions of the own rect.
    Vector2 anchoredPosition;       ///< Canvas units.
    Vector2 sizeDelta{100, 100};    ///< Canvas units.
    // Whether a pointer can hit the element (see EventSystem). Without it the element is transparent to
    // pointers, while its children can still be hit. A disabled RectTransform is never hit either.
    bool raycastTarget = true;
    LayoutRegion region = LayoutRegion::Reference;

    // Offsets of the element's lower-left corner from the anchor box's lower-left corner, and of the
    // upper-right corners. Setting one keeps the other corner where it is (for stretched elements:
    // anchorMin = {0, 0}, anchorMax = {1, 1}, SetOffsetMin({20, 20}), SetOffsetMax({-20, -20}) is the
    // parent inset by 20 on every side).
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(const Vector2& offset);
    void SetOffsetMax(const Vector2& offset);

    // Where this element's fields place it inside parentRect.
    Rect RectIn(const Rect& parentRect) const;
    // The parent's rect, canvas units.
    Rect ParentRect() const;
    // This element's rect, canvas units.
    Rect CanvasRect() const;
    // This element's rect in screen pixels (origin bottom-left): what a pointer must hit, computed with
    // the same arithmetic as the hit test, so the centre of an element that is hit at all is a point
    // that hits it (a self-playing bot taps ScreenRect().Center()).
    Rect ScreenRect() const;
    // The canvas laying this element out: the nearest at or above it; nullptr outside any canvas.
    Canvas* canvas() const;

    // A new object named name under parent, on the "UI" layer, with a RectTransform.
    static RectTransform& Create(World& world, std::string name, Transform* parent = nullptr);
};

}  // namespace Engine
