/*
 * Follows one pointer press from start to end and turns it into click and drag callbacks. Each
 * frame first settles whether this event system is the working one, then samples the pointer for
 * _overUI, advances the press in progress and finally looks for a new one. Begin fixes the
 * targets, Move starts and feeds a drag, and Release or Cancel finishes the press. These all share
 * _press, which is cleared before the closing callbacks go out.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiState.h"

namespace Engine {

namespace {

// Every event system whose OnCreate ran, of any world; a destroyed one reads as null and is dropped.
std::vector<Ref<EventSystem>>& Registry() {
    return UiState::Current().eventSystems;
}

// The earliest created active and enabled event system of world.
EventSystem* FirstWorking(const World& world) {
    auto& registry = Registry();
    std::erase_if(registry, [](const Ref<EventSystem>& s) { return s.Get() == nullptr; });
    EventSystem* first = nullptr;
    for (const Ref<EventSystem>& ref : registry) {
        EventSystem* s = ref.Get();
        // The list spans worlds, so the world is compared first; the lowest instance id then wins
        // whatever the list order.
        if (&s->world() == &world && s->isActiveAndEnabled() &&
            (first == nullptr || s->GetInstanceId() < first->GetInstanceId())) {
            first = s;
        }
    }
    return first;
}

// Climbs from the hit object through its parents and stops at the first with an enabled Handler
// component. The object holding the Canvas is itself examined before the walk ends, so a handler
// there still counts. A null hit gives nullptr.
template <class Handler>
GameObject* FindTarget(GameObject* hit) {
    for (Transform* t = hit != nullptr ? &hit->transform() : nullptr; t != nullptr; t = t->parent()) {
        GameObject& object = t->gameObject();
        for (const auto& c : object.components()) {
            if (dynamic_cast<Handler*>(c.get()) != nullptr && c->isActiveAndEnabled()) {
                return &object;
            }
        }
        if (object.GetComponent<Canvas>() != nullptr) {
            break;
        }
    }
    return nullptr;
}

bool IsEnding(const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
}

// The first touch not ending in this frame, or nullptr.
const Touch* PrimaryTouch(const InputState& input) {
    for (const Touch& t : input.touches()) {
        if (!IsEnding(t)) {
            return &t;
        }
    }
    return nullptr;
}

// Ending touches are returned too; OnFrame needs them to see the Ended or Canceled phase of the
// finger it follows.
const Touch* FindTouch(const InputState& input, int fingerId) {
    for (const Touch& t : input.touches()) {
        if (t.fingerId == fingerId) {
            return &t;
        }
    }
    return nullptr;
}

Vector2 MousePosition(const InputState& input) {
    const Vector3 p = input.mousePosition();
    return {p.x, p.y};
}

}  // namespace

EventSystem* EventSystem::Current() {
    const World* world = World::Current();
    return world != nullptr ? FirstWorking(*world) : nullptr;
}

GameObject* EventSystem::RaycastTopmost(const Vector2& screenPoint) const {
    return RaycastTopmost(world(), screenPoint);
}

GameObject* EventSystem::RaycastTopmost(const World& world, const Vector2& screenPoint) {
    for (const Canvas* canvas : Canvas::InputCanvases(world)) {
        if (GameObject* hit = canvas->Raycast(screenPoint)) {
            return hit;
        }
    }
    return nullptr;
}

GameObject* EventSystem::FindClickTarget(GameObject* hit) {
    return FindTarget<PointerClickHandler>(hit);
}

GameObject* EventSystem::FindDragTarget(GameObject* hit) {
    return FindTarget<PointerDragHandler>(hit);
}

void EventSystem::OnCreate() {
    Registry().emplace_back(this);
}

// Asked anew each frame, so an idle event system takes over once the earlier one is disabled or
// destroyed. The warning flag is never reset, which limits the message to one per instance.
bool EventSystem::IsWorking() {
    if (FirstWorking(world()) == this) {
        return true;
    }
    if (!_warnedIdle) {
        _warnedIdle = true;
        Log::Warning(Log::Format("{0}: another EventSystem handles the pointer; this one stays idle",
                                 gameObject().name));
    }
    return false;
}

void EventSystem::OnFrame() {
    if (!IsWorking()) {
        // Losing the working role in mid-press must still close a started drag, or its target
        // would wait for an OnEndDrag that never comes.
        if (_press.active) {
            Cancel(_press.lastPosition);
        }
        _overUI = false;
        return;
    }
    const InputState& input = Input::State();

    // Where the primary pointer is while it is down, read before any handler runs.
    const Vector2* pointer = nullptr;
    // Declared outside the branches because pointer refers to it afterwards; a null pointer means
    // the primary pointer is not down.
    Vector2 position;
    if (_press.active && _press.touch) {
        if (const Touch* t = FindTouch(input, _press.fingerId)) {
            position = t->position;
            pointer = &position;
        }
    } else if (!_press.active && input.touchCount() > 0) {
        const Touch* t = PrimaryTouch(input);
        // When all touches are ending, the first one stands in, so the frame of the release still
        // counts as over the UI.
        position = (t != nullptr ? *t : input.GetTouch(0)).position;
        pointer = &position;
    } else if (_press.active || input.GetMouseButton(0) || input.GetMouseButtonUp(0)) {
        position = MousePosition(input);
        pointer = &position;
    }
    // Hit testing comes before the press is advanced, since handlers may move or hide elements.
    _overUI = pointer != nullptr && RaycastTopmost(*pointer) != nullptr;

    if (_press.active) {
        if (_press.touch) {
            const Touch* t = FindTouch(input, _press.fingerId);
            if (t == nullptr) {
                // The finger left the list without an Ended phase, so the last reported position
                // is the best one available.
                Cancel(_press.lastPosition);
            } else if (t->phase == TouchPhase::Canceled) {
                Cancel(t->position);
            } else {
                // Moving before releasing lets the final movement count. With a threshold of 10, a
                // press at (0, 0) whose touch ends at (12, 0) becomes a drag here, and Release
                // then sends OnEndDrag instead of a click.
                Move(t->position);
                if (t->phase == TouchPhase::Ended) {
                    Release(t->position);
                }
            }
        } else {
            const Vector2 p = MousePosition(input);
            // The release is tested before the held state, so a button released and pressed again
            // within one frame still ends the old press.
            if (input.GetMouseButtonUp(0)) {
                Move(p);
                Release(p);
            } else if (input.GetMouseButton(0)) {
                Move(p);
            } else {
                // The button is neither held nor released in this frame, so its release went
                // unseen: the press ends without a click.
                Cancel(p);
            }
        }
    }

    // Tests the state again instead of using an else, so a new press can start in the frame that
    // ended the previous one. While touches exist the mouse is not consulted.
    if (!_press.active) {
        if (input.touchCount() > 0) {
            if (const Touch* t = PrimaryTouch(input); t != nullptr && t->phase == TouchPhase::Began) {
                Begin(true, t->fingerId, t->position);
            }
        } else if (input.GetMouseButtonDown(0)) {
            Begin(false, 0, MousePosition(input));
        }
    }
}

// A press on empty space is recorded as well, with null targets. Sliding from there onto a button
// therefore neither starts a new press nor clicks it.
void EventSystem::Begin(bool touch, int fingerId, const Vector2& position) {
    GameObject* hit = RaycastTopmost(position);
    _press = Press{};
    _press.active = true;
    _press.touch = touch;
    _press.fingerId = fingerId;
    _press.pressPosition = _press.lastPosition = position;
    _press.hit = hit;
    _press.clickTarget = FindClickTarget(hit);
    _press.dragTarget = FindDragTarget(hit);
}

void EventSystem::Move(const Vector2& position) {
    // Destroying is deferred to the end of the frame, so a target read here stays valid while handlers
    // run; PointerEvents skips it once it is inactive or pending destruction.
    GameObject* target = _press.dragTarget.Get();
    if (_press.dragging) {
        // A pointer that stays still sends no OnDrag.
        if (position.ExactlyEquals(_press.lastPosition)) {
            return;
        }
        const Vector2 delta = position - _press.lastPosition;
        _press.lastPosition = position;
        if (target != nullptr) {
            PointerEvents::SendDrag(*target, {position, delta, 0, _press.pressPosition});
        }
        return;
    }
    // A negative threshold is raised to 0, because squaring -5 would otherwise demand 5 pixels.
    // The comparison is strict: at threshold 10 a move of (6, 8) is exactly 10 pixels long and
    // starts nothing, while (6, 9) does.
    const float threshold = Mathf::Max(dragThreshold, 0.0f);
    if (target == nullptr || (position - _press.pressPosition).SqrMagnitude() <= threshold * threshold) {
        return;
    }
    const PointerEventData data{position, position - _press.pressPosition, 0, _press.pressPosition};
    // If nobody accepts the begin, dragging stays false and the next Move tries again from the
    // same press position.
    if (!PointerEvents::SendBeginDrag(*target, data)) {
        return;  // no enabled drag handler at the moment: no drag yet
    }
    _press.dragging = true;
    // From here deltas count from this position: a press at x = 0 moved to 12 and then 15 sends 12
    // and 3, which add up to 15.
    _press.lastPosition = position;
    PointerEvents::SendDrag(*target, data);
}

void EventSystem::Release(const Vector2& position) {
    // Works on a copy and clears _press first, so handlers already find no press through
    // pressedObject() and isDragging().
    const Press press = _press;
    _press = Press{};
    const PointerEventData data{position, Vector2::Zero, 0, press.pressPosition};
    if (press.dragging) {
        if (GameObject* target = press.dragTarget.Get()) {
            PointerEvents::SendEndDrag(*target, data);
        }
        return;
    }
    GameObject* target = press.clickTarget.Get();
    // Targets are compared, not the elements hit: pressing a button's label and releasing on its
    // background still clicks the button.
    if (target != nullptr && FindClickTarget(RaycastTopmost(position)) == target) {
        PointerEvents::SendClick(*target, data);
    }
}

// Ends a press like Release but never clicks; without a started drag, nothing is sent.
void EventSystem::Cancel(const Vector2& position) {
    const Press press = _press;
    _press = Press{};
    if (press.dragging) {
        if (GameObject* target = press.dragTarget.Get()) {
            PointerEvents::SendEndDrag(*target, {position, Vector2::Zero, 0, press.pressPosition});
        }
    }
}

}  // namespace Engine
