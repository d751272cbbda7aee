#pragma once

#include <deque>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

// One event as a backend pushed it.
struct InputEvent {
    // TouchSupport is no queued event: the backend's SetTouchSupported(down), told to the observer.
    enum class Kind {
        MousePosition,
        MouseButton,
        TouchBegin,
        TouchMove,
        TouchEnd,
        TouchCancel,
        Key,
        TouchSupport
    };
    Kind kind = Kind::MousePosition;
    int id = 0;  ///< Button, finger or key.
    Vector2 position;
    bool down = false;
};

// Per-frame input state, fed by a platform backend (window, browser, script) through the Push calls
// and advanced once per frame by NewFrame. Events queued between two frames are applied in order at
// the next NewFrame; an event that would undo an edge of the same frame (a release in the frame of the
// press, a touch ending in the frame it began) waits for the following frame, so every press and
// every touch is seen in at least one frame with each phase.
//
// Physics steps have a view of their own, because a frame may run no step at all (at 60 frames per
// second one in six; at 144 most). The step view plays the same events by the same rules, but is
// advanced at the first physics step after each NewFrame instead of at NewFrame itself: a press or
// release made in frames without a step waits there until a step has seen it, and the steps of one
// frame share one advance. Between BeginPhysicsStep and EndPhysicsStep (the world brackets each step
// and its contact callbacks with them) every query reads the step view; elsewhere the frame view.
// When every frame runs a step the two views agree.
class InputState {
public:
    static constexpr int kMouseButtons = 3;

    // --- Backend side ---
    void SetTouchSupported(bool supported);
    void PushMousePosition(const Vector2& screenPosition);
    void PushMouseButton(int button, bool down);
    void PushTouchBegin(int fingerId, const Vector2& position);
    void PushTouchMove(int fingerId, const Vector2& position);
    void PushTouchEnd(int fingerId, const Vector2& position);
    void PushTouchCancel(int fingerId);
    void PushKey(int key, bool down);
    // Names a button for GetButton ("Fire1" is mouse button 0 by default).
    void BindButtonToMouse(std::string name, int mouseButton);
    // Pushes an event through the call of its kind (so a mouse button out of range is dropped).
    void PushEvent(const InputEvent& e);
    // Called with every event pushed from now on (a recorder); empty to stop. Reset keeps it.
    void SetPushObserver(std::function<void(const InputEvent&)> observer) { _observer = std::move(observer); }

    // --- Loop side ---
    void NewFrame(float frameSeconds);
    // Enters a physics step: the step view catches up with the events of the frames since it last did,
    // once per NewFrame. Queries read the step view until EndPhysicsStep.
    void BeginPhysicsStep();
    void EndPhysicsStep() { _inPhysicsStep = false; }
    bool InPhysicsStep() const { return _inPhysicsStep; }
    void Reset();

    // --- Queries ---
    bool touchSupported() const { return _touchSupported; }
    int touchCount() const { return static_cast<int>(Seen().touches.size()); }
    // The touch at index; index must be in [0, touchCount).
    const Touch& GetTouch(int index) const;
    std::span<const Touch> touches() const { return Seen().touches; }

    Vector3 mousePosition() const { return Vector3(Seen().mousePosition.x, Seen().mousePosition.y, 0); }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    bool GetKey(int key) const;
    bool GetKeyDown(int key) const;
    bool GetKeyUp(int key) const;
    // Unknown button names read as not pressed.
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;

private:
    using Kind = InputEvent::Kind;
    using Event = InputEvent;
    struct ButtonState {
        bool held = false;
        bool down = false;
        bool up = false;
    };

    // One reader's state: its pending events and what it has applied of them.
    struct View {
        std::deque<Event> queue;
        std::vector<Touch> touches;
        Vector2 mousePosition;
        ButtonState mouse[kMouseButtons];
        std::map<int, ButtonState> keys;

        // Clears the last advance's edges, then applies queued events up to the first that must wait.
        void Advance(float seconds);
        bool Apply(const Event& e, float seconds);
        Touch* FindTouch(int fingerId);
    };

    void Push(const Event& e);
    static bool ApplyButton(ButtonState& b, bool down);
    const View& Seen() const { return _inPhysicsStep ? _step : _frame; }
    const ButtonState* NamedButton(std::string_view name) const;

    bool _touchSupported = false;
    View _frame;
    View _step;
    float _stepPendingSeconds = 0;  ///< Frame time since the step view last advanced.
    bool _stepCurrent = true;       ///< The step view has advanced since the last NewFrame.
    bool _inPhysicsStep = false;
    std::function<void(const InputEvent&)> _observer;
    std::map<std::string, int, std::less<>> _buttonBindings{{"Fire1", 0}, {"Fire2", 1}, {"Fire3", 2}};
};

}  // namespace Engine
