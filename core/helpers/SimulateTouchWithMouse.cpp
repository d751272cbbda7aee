/*
 * Turns the left button's state and the mouse's movement into at most one touch, kept in a shared
 * object made on demand. A query first compares the game clock with the last refresh. If the
 * reading differs, the movement since then is measured, a phase is chosen from it and the button,
 * and a new touch is built; otherwise the stored one is returned.
 */
#include "core/helpers/SimulateTouchWithMouse.h"

#include <memory>
#include <utility>

#include "engine/input/Input.h"
#include "engine/scene/Time.h"

namespace Core::Helpers {

namespace {
std::unique_ptr<SimulateTouchWithMouse>& Slot() {
    static std::unique_ptr<SimulateTouchWithMouse> instance;
    return instance;
}
}  // namespace

SimulateTouchWithMouse& SimulateTouchWithMouse::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot = std::make_unique<SimulateTouchWithMouse>();
    }
    return *slot;
}

bool SimulateTouchWithMouse::InstanceCreated() {
    return Slot() != nullptr;
}

std::unique_ptr<SimulateTouchWithMouse> SimulateTouchWithMouse::ExchangeInstance(
    std::unique_ptr<SimulateTouchWithMouse> instance) {
    // After the swap the parameter holds the former instance, so its ownership passes to the
    // caller. A null argument leaves the slot empty, and Instance fills it again when next called.
    std::swap(Slot(), instance);
    return instance;
}

void SimulateTouchWithMouse::ResetInstance() {
    Slot().reset();
}

std::optional<Engine::Touch> SimulateTouchWithMouse::FakeTouch() {
    update();
    return fakeTouch;
}

void SimulateTouchWithMouse::update() {
    const double now = Engine::Time::timeExact();
    // Without this return, a second query at the same reading would measure from the position just
    // stored, get a zero delta and turn a Moved touch into Stationary.
    if (now == lastUpdateTime) {
        return;
    }
    lastUpdateTime = now;
    const Engine::Vector3 mouse = Engine::Input::mousePosition();
    const Engine::Vector3 delta = mouse - prevMousePos;
    prevMousePos = mouse;
    fakeTouch = createTouch(getPhase(delta), delta);
}

std::optional<Engine::TouchPhase> SimulateTouchWithMouse::getPhase(const Engine::Vector3& delta) {
    using Engine::Input;
    using Engine::TouchPhase;
    // The press is tested before the hold, so a refresh that sees both starts the touch with
    // Began.
    if (Input::GetMouseButtonDown(0)) {
        return TouchPhase::Began;
    }
    if (Input::GetMouseButton(0)) {
        // The limit applies to the squared length, so it stands for 0.1 pixel: a delta of (0.05,
        // 0.05) gives 0.005 and is Stationary, (1, 0) gives 1 and is Moved.
        return delta.SqrMagnitude() < 0.01f ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    if (Input::GetMouseButtonUp(0)) {
        return TouchPhase::Ended;
    }
    return std::nullopt;
}

std::optional<Engine::Touch> SimulateTouchWithMouse::createTouch(std::optional<Engine::TouchPhase> phase,
                                                                 const Engine::Vector3& delta) {
    if (!phase) {
        return std::nullopt;
    }
    const Engine::Vector3 mouse = Engine::Input::mousePosition();
    Engine::Touch touch;
    touch.fingerId = 0;
    touch.position = Engine::Vector2(mouse.x, mouse.y);
    touch.rawPosition = touch.position;
    touch.deltaPosition = Engine::Vector2(delta.x, delta.y);
    touch.deltaTime = Engine::Time::deltaTime();
    touch.tapCount = 1;
    touch.phase = *phase;
    touch.type = Engine::TouchType::Indirect;
    return touch;
}

}  // namespace Core::Helpers
