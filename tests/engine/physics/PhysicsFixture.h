#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Collision.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/support/WorldTest.h"

namespace PhysicsTests {

// One logged contact or trigger callback, stamped with the physics step it came in.
struct ContactEvent {
    std::int64_t step = 0;
    std::string kind;   ///< "begin", "stay", "end" or "trigger"
    std::string other;  ///< Name of the other object, "" when it was gone.
    std::vector<Engine::ContactPoint> contacts;
};

// Logs every contact and trigger callback its object receives.
class ContactRecorder : public Engine::Component {
public:
    void OnContactBegin(const Engine::Collision& c) override { Note("begin", c.gameObject, c.contacts); }
    void OnContactStay(const Engine::Collision& c) override { Note("stay", c.gameObject, c.contacts); }
    void OnContactEnd(const Engine::Collision& c) override { Note("end", c.gameObject, c.contacts); }
    void OnTriggerEnter(Engine::GameObject& other) override { Note("trigger", &other, {}); }

    std::vector<std::string> Kinds() const {
        std::vector<std::string> kinds;
        for (const auto& e : events) {
            kinds.push_back(e.kind);
        }
        return kinds;
    }
    int Count(const std::string& kind) const {
        int n = 0;
        for (const auto& e : events) {
            n += e.kind == kind ? 1 : 0;
        }
        return n;
    }
    const ContactEvent* First(const std::string& kind) const {
        for (const auto& e : events) {
            if (e.kind == kind) {
                return &e;
            }
        }
        return nullptr;
    }

    std::vector<ContactEvent> events;

private:
    void Note(const char* kind, const Engine::GameObject* other,
              const std::vector<Engine::ContactPoint>& points) {
        events.push_back(
            {world().GetClock().PhysicsStepCount(), kind, other != nullptr ? other->name : "", points});
    }
};

inline ContactRecorder& Log(Engine::GameObject& object) {
    return *object.GetComponent<ContactRecorder>();
}
inline Engine::Rigidbody& Body(Engine::GameObject& object) {
    return *object.GetComponent<Engine::Rigidbody>();
}

// A world with a PhysicsWorld; every frame runs exactly one 0.02 s physics step.
class PhysicsTest : public TestSupport::WorldTest {
protected:
    PhysicsTest() {
        auto owned = std::make_unique<Engine::PhysicsWorld>();
        physics = owned.get();
        world.SetPhysics(std::move(owned));
    }

    // A box collider object with a recorder; static unless a Rigidbody is added.
    Engine::GameObject& Box(const std::string& name, const Engine::Vector3& position,
                            const Engine::Vector3& size = Engine::Vector3::One) {
        Engine::GameObject& object = world.CreateObject(name);
        object.transform().SetPosition(position);
        object.AddComponent<Engine::BoxCollider>().size = size;
        object.AddComponent<ContactRecorder>();
        return object;
    }
    Engine::GameObject& Floor() { return Box("floor", {0, -0.5f, 0}, {20, 1, 20}); }
    Engine::GameObject& FallingBox(const Engine::Vector3& position = {0, 2, 0}) {
        Engine::GameObject& box = Box("box", position);
        box.AddComponent<Engine::Rigidbody>();
        return box;
    }

    std::int64_t StepCount() const { return world.GetClock().PhysicsStepCount(); }

    Engine::PhysicsWorld* physics = nullptr;
};

}  // namespace PhysicsTests
