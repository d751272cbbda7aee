/*
 * Buffers raw input events and replays them into two independent views, one for frames and one for
 * physics steps. Push copies each event into both queues; NewFrame advances the frame view, and
 * the first BeginPhysicsStep after it advances the step view. Advancing clears the old edges and
 * then applies events until one has to wait. Queries go through Seen, which picks the view by
 * whether a physics step is open.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {

// The observer hears of the event before it is queued, at push time rather than when a view
// applies it. Each view gets its own copy because the two drain at different moments.
void InputState::Push(const Event& e) {
    if (_observer) {
        _observer(e);
    }
    _frame.queue.push_back(e);
    _step.queue.push_back(e);
}

void InputState::SetTouchSupported(bool supported) {
    // The observer is told only of a real change, so repeating the same value records nothing.
    if (_observer && supported != _touchSupported) {
        _observer({Kind::TouchSupport, 0, {}, supported});
    }
    _touchSupported = supported;
}

void InputState::PushMousePosition(const Vector2& p) {
    Push({Kind::MousePosition, 0, p, false});
}

void InputState::PushMouseButton(int button, bool down) {
    // View::Apply indexes the mouse array with this number unchecked, so the range has to be
    // enforced before queuing.
    if (button >= 0 && button < kMouseButtons) {
        Push({Kind::MouseButton, button, {}, down});
    }
}

void InputState::PushTouchBegin(int id, const Vector2& p) {
    Push({Kind::TouchBegin, id, p, true});
}

void InputState::PushTouchMove(int id, const Vector2& p) {
    Push({Kind::TouchMove, id, p, true});
}

void InputState::PushTouchEnd(int id, const Vector2& p) {
    Push({Kind::TouchEnd, id, p, false});
}

void InputState::PushTouchCancel(int id) {
    Push({Kind::TouchCancel, id, {}, false});
}

void InputState::PushKey(int key, bool down) {
    Push({Kind::Key, key, {}, down});
}

// Going through the public calls means that replayed events reach the observer as well.
void InputState::PushEvent(const InputEvent& e) {
    switch (e.kind) {
        case Kind::MousePosition:
            PushMousePosition(e.position);
            break;
        case Kind::MouseButton:
            PushMouseButton(e.id, e.down);
            break;
        case Kind::TouchBegin:
            PushTouchBegin(e.id, e.position);
            break;
        case Kind::TouchMove:
            PushTouchMove(e.id, e.position);
            break;
        case Kind::TouchEnd:
            PushTouchEnd(e.id, e.position);
            break;
        case Kind::TouchCancel:
            PushTouchCancel(e.id);
            break;
        case Kind::Key:
            PushKey(e.id, e.down);
            break;
        case Kind::TouchSupport:
            SetTouchSupported(e.down);
            break;
    }
}

void InputState::BindButtonToMouse(std::string name, int mouseButton) {
    // An existing name is rebound. The number is not checked here; NamedButton treats one out of
    // range as an unknown button.
    _buttonBindings[std::move(name)] = mouseButton;
}

void InputState::Reset() {
    const bool supported = _touchSupported;
    // The observer is moved out because the assignment below replaces every member. Queues, held
    // buttons and touches are dropped, and button bindings return to their defaults.
    auto observer = std::move(_observer);
    *this = InputState();
    _touchSupported = supported;
    _observer = std::move(observer);
}

Touch* InputState::View::FindTouch(int fingerId) {
    for (Touch& t : touches) {
        if (t.fingerId == fingerId) {
            return &t;
        }
    }
    return nullptr;
}

// Returns false when the event must wait for the next advance, true when it is dealt with. With
// press and release queued together, the press sets held and down; the release then finds down set
// and waits, and the next advance clears down and lets it set up.
bool InputState::ApplyButton(ButtonState& b, bool down) {
    if (down == b.held) {
        return true;  // no change
    }
    if ((down && b.up) || (!down && b.down)) {
        return false;  // would undo this frame's edge
    }
    b.held = down;
    (down ? b.down : b.up) = true;
    return true;
}

// True means the event is consumed, even if it was ignored; false leaves it at the front of the
// queue for the next advance.
bool InputState::View::Apply(const Event& e, float seconds) {
    switch (e.kind) {
        case Kind::MousePosition:
            mousePosition = e.position;
            return true;
        case Kind::MouseButton:
            return ApplyButton(mouse[e.id], e.down);
        case Kind::Key:
            // The first event for a key creates its entry, released and without edges.
            return ApplyButton(keys[e.id], e.down);
        case Kind::TouchSupport:
            return true;  // never queued
        case Kind::TouchBegin: {
            if (Touch* existing = FindTouch(e.id)) {
                if (existing->phase == TouchPhase::Ended || existing->phase == TouchPhase::Canceled) {
                    return false;  // the old touch must be reported gone first
                }
                return true;  // already down
            }
            Touch t;
            t.fingerId = e.id;
            t.position = t.rawPosition = e.position;
            t.deltaTime = seconds;
            t.tapCount = 1;
            t.phase = TouchPhase::Began;
            t.type = TouchType::Direct;
            t.pressure = t.maximumPossiblePressure = 1;
            touches.push_back(t);
            return true;
        }
        case Kind::TouchMove: {
            Touch* t = FindTouch(e.id);
            if (t == nullptr) {
                return true;  // stray move: ignore
            }
            if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
                return false;
            }
            // Movement adds up over all moves in one advance: from x 10 to 14 and then 19 gives a
            // delta of 9.
            t->deltaPosition += e.position - t->position;
            t->position = t->rawPosition = e.position;
            // A touch that began in this advance stays Began even if it has moved, so its first
            // phase is not lost. A move of zero length leaves the touch Stationary.
            if (t->phase != TouchPhase::Began && t->deltaPosition.SqrMagnitude() > 0) {
                t->phase = TouchPhase::Moved;
            }
            return true;
        }
        case Kind::TouchEnd:
        case Kind::TouchCancel: {
            Touch* t = FindTouch(e.id);
            if (t == nullptr) {
                return true;
            }
            if (t->phase == TouchPhase::Began || t->phase == TouchPhase::Ended ||
                t->phase == TouchPhase::Canceled) {
                return false;  // let the current phase be seen for a frame
            }
            // A cancel carries no position, so the touch keeps its last known one.
            if (e.kind == Kind::TouchEnd) {
                t->deltaPosition += e.position - t->position;
                t->position = t->rawPosition = e.position;
            }
            t->phase = e.kind == Kind::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
            return true;
        }
    }
    return true;
}

// Finished touches are erased before the queue is read, which lets a waiting TouchBegin reuse the
// same finger id in this advance. Survivors start as Stationary with no movement, and the events
// applied below change that.
void InputState::View::Advance(float seconds) {
    for (ButtonState& b : mouse) {
        b.down = b.up = false;
    }
    for (auto& [key, b] : keys) {
        b.down = b.up = false;
    }
    std::erase_if(touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0, 0);
        t.deltaTime = seconds;
    }
    // Apply queued events in order; stop at the first that must wait, keeping order for the next advance.
    while (!queue.empty()) {
        // One waiting event holds back everything behind it. Press A, release A, press B in one
        // batch shows A down in this advance, then A up together with B down in the next.
        if (!Apply(queue.front(), seconds)) {
            break;
        }
        queue.pop_front();
    }
}

void InputState::NewFrame(float frameSeconds) {
    _frame.Advance(frameSeconds);
    // Frames without a step add up here, so frames of 0.01 and 0.02 seconds give the next step
    // advance 0.03.
    _stepPendingSeconds += frameSeconds;
    _stepCurrent = false;
}

void InputState::BeginPhysicsStep() {
    // Set before the early return, so later steps of the same frame also read the step view. They
    // see the same edges as the first step, since the view does not advance again.
    _inPhysicsStep = true;
    if (_stepCurrent) {
        return;
    }
    _step.Advance(_stepPendingSeconds);
    _stepPendingSeconds = 0;
    _stepCurrent = true;
}

const Touch& InputState::GetTouch(int index) const {
    // The count comes from the same view as the touch returned, so inside a physics step the index
    // refers to the step view's touches.
    if (index < 0 || index >= touchCount()) {
        throw std::out_of_range("GetTouch: no touch at index " + std::to_string(index));
    }
    return Seen().touches[static_cast<std::size_t>(index)];
}

bool InputState::GetMouseButton(int b) const {
    return b >= 0 && b < kMouseButtons && Seen().mouse[b].held;
}
bool InputState::GetMouseButtonDown(int b) const {
    return b >= 0 && b < kMouseButtons && Seen().mouse[b].down;
}
bool InputState::GetMouseButtonUp(int b) const {
    return b >= 0 && b < kMouseButtons && Seen().mouse[b].up;
}

bool InputState::GetKey(int key) const {
    // Looking up with find leaves the map unchanged; a key that never had an event applied reads
    // as not held.
    const auto it = Seen().keys.find(key);
    return it != Seen().keys.end() && it->second.held;
}
bool InputState::GetKeyDown(int key) const {
    const auto it = Seen().keys.find(key);
    return it != Seen().keys.end() && it->second.down;
}
bool InputState::GetKeyUp(int key) const {
    const auto it = Seen().keys.find(key);
    return it != Seen().keys.end() && it->second.up;
}

// The pointer leads into whichever view is current, so callers read it at once rather than keep it
// across a step boundary. Null stands for an unbound name or a binding outside the mouse buttons,
// which the three queries below report as false.
const InputState::ButtonState* InputState::NamedButton(std::string_view name) const {
    const auto it = _buttonBindings.find(name);
    if (it == _buttonBindings.end() || it->second < 0 || it->second >= kMouseButtons) {
        return nullptr;
    }
    return &Seen().mouse[it->second];
}

bool InputState::GetButton(std::string_view name) const {
    const ButtonState* b = NamedButton(name);
    return b != nullptr && b->held;
}
bool InputState::GetButtonDown(std::string_view name) const {
    const ButtonState* b = NamedButton(name);
    return b != nullptr && b->down;
}
bool InputState::GetButtonUp(std::string_view name) const {
    const ButtonState* b = NamedButton(name);
    return b != nullptr && b->up;
}

}  // namespace Engine
