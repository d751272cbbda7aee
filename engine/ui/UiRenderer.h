#pragma once

#include <span>

#include "engine/ui/UiDrawList.h"

namespace Engine {

class FontAtlas;
class GameObject;
class World;

// Turns the world's canvases into a UiDrawList for the current screen size.
//
// Order: canvases by sortingOrder, lowest first (ties: the earlier created first), each canvas's
// hierarchy depth first, a parent before its children and children in order: the reverse of the hit
// test, so what is drawn on top is what a pointer hits. Inactive and pending-destroy objects are
// skipped with their subtrees, disabled components are not drawn, nested canvases are drawn as
// canvases of their own.
//
// Looks: an Image is its shape (rectangle, rounded rectangle, circle: signed distances evaluated per
// pixel by the backend), its colour with bottomTint at the bottom edge, its fill amount (the left part
// of the rect, or a clockwise pie from the top) and an optional soft shadow. An element's local
// rotation about z turns it and its subtree about its pivot. CanvasGroup alphas multiply down the
// tree. A Button tints its own Image while pressed and draws it in disabledColor with its children
// faded while not interactable; a Toggle adds its switch. Text is baked at the pixel size it is drawn
// at. Shapes sample the atlas's solid corner, so a frame is one draw call unless it needs more.
//
// 3D previews: a preview command marks where each preview object comes in that order (after its rect's
// background, before anything later in the hierarchy), splitting the batch there. A preview object
// outside every canvas (placed in the world) comes after the lowest canvas, below any canvas sorted
// above it; one never reached (its canvas not drawn) comes last.
class UiRenderer {
public:
    // Replaces `list` with the frame's user interface; the fonts are the current engine context's.
    static void Build(const World& world, UiDrawList& list);
    static void Build(const World& world, UiDrawList& list, FontAtlas& fonts,
                      std::span<const GameObject* const> previews = {});
};

}  // namespace Engine
