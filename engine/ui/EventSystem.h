#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {

class GameObject;
class World;

// Turns the primary pointer into UI callbacks: hit testing against the canvases and delivery of clicks
// and drags through PointerEvents (so an exception in a handler is logged by the world). One per scene,
// created before the scene's other components so that its OnFrame, which reads Input::State(), runs
// first and IsPointerOverUI is current for them. Should a world hold several, only the earliest
// created active and enabled one works (the others log a warning once and stay idle).
//
// Primary pointer: with touches on the screen, the first touch in the input state's list that is not
// ending (touch 0); otherwise mouse button 0. A press follows its finger (or the mouse) until it is
// released; other fingers meanwhile are ignored, and a press starts only on the frame its touch
// begins or the button goes down.
//
// Hit test (RaycastTopmost): canvases that take input by sortingOrder, highest first (ties: the later
// created first), and within each its elements as Canvas::Raycast describes. The first element hit
// blocks everything below it, whether or not it handles anything: a full-screen panel with
// raycastTarget blocks the screen behind it.
//
// Targets: from the element hit on press, the click target is the nearest object at or above it, up to
// its canvas, with an enabled PointerClickHandler, the drag target likewise with a PointerDragHandler
// (a label inside a button clicks the button). Both are held as Ref, so a target destroyed meanwhile
// reads as gone; an inactive or destroyed target receives nothing.
//
// Click: on release, when the release point's click target is the press's click target and no drag
// began. A Button that is not interactable takes the click and does nothing (it still blocks its
// parents).
//
// Drag: begins once the pointer is more than dragThreshold pixels from the press point, if the press
// has a drag target: OnBeginDrag, then OnDrag in the same frame, both with delta = movement since the
// press; then OnDrag in each frame the pointer moves, with delta = movement since the previous OnDrag
// (so the OnDrag deltas add up to the movement from the press); on release OnEndDrag with delta zero
// (after the release frame's own movement went out as OnDrag). A drag that began suppresses the click.
// A touch cancelled by the system, a press whose pointer vanished while this event system was inactive
// or disabled, or a press in progress when another event system takes over, ends the drag the same way
// and clicks nothing. Every callback's button is 0.
class EventSystem final : public Component {
public:
    // Pixels the pointer must move from the press point before a drag begins.
    float dragThreshold = 10;

    // The working event system of World::Current(), or nullptr.
    static EventSystem* Current();

    // The top-most element under the screen point (see above), or nullptr.
    GameObject* RaycastTopmost(const Vector2& screenPoint) const;
    static GameObject* RaycastTopmost(const World& world, const Vector2& screenPoint);
    // The nearest object at or above `hit`, up to its canvas, with an enabled handler of that kind.
    static GameObject* FindClickTarget(GameObject* hit);
    static GameObject* FindDragTarget(GameObject* hit);

    // True in a frame in which the primary pointer is down (pressed, held or released in this frame)
    // and was over an element when this frame's input was read, before any handler ran.
    bool IsPointerOverUI() const { return _overUI; }
    // The element the current press went down on (nullptr when none, or it is gone).
    GameObject* pressedObject() const { return _press.active ? _press.hit.Get() : nullptr; }
    bool isDragging() const { return _press.active && _press.dragging; }

    void OnCreate() override;
    void OnFrame() override;

private:
    struct Press {
        bool active = false;
        bool touch = false;
        int fingerId = 0;
        bool dragging = false;
        Vector2 pressPosition;
        Vector2 lastPosition;  ///< Where the last OnDrag (or the press) reported the pointer.
        Ref<GameObject> hit;
        Ref<GameObject> clickTarget;
        Ref<GameObject> dragTarget;
    };

    bool IsWorking();
    void Begin(bool touch, int fingerId, const Vector2& position);
    void Move(const Vector2& position);
    void Release(const Vector2& position);
    void Cancel(const Vector2& position);

    Press _press;
    bool _overUI = false;
    bool _warnedIdle = false;
};

}  // namespace Engine
