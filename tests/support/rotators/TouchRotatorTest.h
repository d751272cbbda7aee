#pragma once

#include <memory>

#include "core/helpers/SimulateTouchWithMouse.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "tests/support/WorldTest.h"

namespace TestSupport {

// The stage of the finger-driven rotators: physics, and a main camera at z = -10 looking along +z, so
// the origin is the middle of the screen. The mouse stands in for the finger (no touch support). The
// fixture of each rotator adds its objects (Box) and counts its start and stop hooks (CountHooks).
// Header only: it uses the game's touch simulation, which the support library does not link.
class TouchRotatorTest : public WorldTest {
protected:
    TouchRotatorTest() {
        Core::Helpers::SimulateTouchWithMouse::ResetInstance();
        world.SetPhysics(std::make_unique<Engine::PhysicsWorld>());
        cameraObject.tag = "MainCamera";
        cameraObject.transform().SetPosition({0, 0, -10});
    }
    ~TouchRotatorTest() override { Core::Helpers::SimulateTouchWithMouse::ResetInstance(); }

    // An object with a box collider of `size` at `position` (under `parent` when given).
    Engine::GameObject& Box(const char* name, Engine::Vector3 position, Engine::Vector3 size,
                            Engine::Transform* parent = nullptr) {
        Engine::GameObject& object = world.CreateObject(name, parent);
        object.transform().SetPosition(position);
        object.AddComponent<Engine::BoxCollider>().size = size;
        return object;
    }
    template <class Rotator>
    void CountHooks(Rotator& rotator) {
        rotator.onStartRotate.AddListener([this] { ++starts; });
        rotator.onStopRotate.AddListener([this] { ++stops; });
    }

    Engine::Vector2 ScreenPointOf(const Engine::GameObject& object) const {
        const Engine::Vector3 p = camera.WorldToScreenPoint(object.transform().position());
        return {p.x, p.y};
    }
    void Press(Engine::Vector2 at) {
        input.PushMousePosition(at);
        input.PushMouseButton(0, true);
        PhysicsSteps(1);
    }
    void MoveBy(Engine::Vector2 delta) {
        input.PushMousePosition(Engine::Vector2(Engine::Input::mousePosition()) + delta);
        PhysicsSteps(1);
    }
    void Release() {
        input.PushMouseButton(0, false);
        PhysicsSteps(1);
    }

    Engine::InputState& input = Engine::Input::State();
    const Engine::Quaternion start = Engine::Quaternion::Euler(0, 0, 30);
    const Engine::Vector2 onOrigin{540, 960};
    const Engine::Vector2 onNothing{20, 20};
    Engine::GameObject& cameraObject = world.CreateObject("Camera");
    Engine::Camera& camera = cameraObject.AddComponent<Engine::Camera>();
    int starts = 0;
    int stops = 0;
};

}  // namespace TestSupport
