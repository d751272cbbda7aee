#pragma once

#include <cstddef>
#include <limits>
#include <memory>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/PhysicsBackend.h"

namespace Engine {

class Collider;

// The physics simulation on Bullet: install with World::SetPhysics(std::make_unique<PhysicsWorld>()).
//
// Each Step finds the enabled colliders and the Rigidbodies of the world's active objects and creates,
// rebuilds or removes their bodies; static colliders and triggers follow their objects; then it runs one
// Bullet step of stepSeconds, writes the moving bodies' poses back to their objects and reports the
// step's contacts to both objects of each collider pair (and to the Rigidbody's object of a collider on a
// child):
//   - OnContactBegin in the step the colliders start touching, OnContactStay in every later step while
//     they touch, OnContactEnd when they part, when one of them is disabled or removed, or when its
//     object is destroyed (then at once, from the collider's OnDestroy);
//   - OnTriggerEnter once per entry when either collider is a trigger (triggers never push).
// Collision::relativeVelocity is this body's velocity minus the other's, taken before the step.
// Static colliders never touch each other or kinematic bodies. A static trigger reports dynamic and
// kinematic bodies; a trigger on a Rigidbody reports every collider.
class PhysicsWorld final : public PhysicsBackend {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Step(World& world, float stepSeconds) override;

    // The nearest collider along the ray within maxDistance whose object's layer is in layerMask.
    // Bodies are brought up to date with the current world first, so new objects are hit before their
    // first step. A ray starting inside a collider does not hit that collider.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
                 unsigned layerMask = Physics::kDefaultRaycastLayers);
    // Whether raycasts hit trigger colliders (as common engines do by default).
    bool queriesHitTriggers = true;

    Vector3 gravity() const { return _gravity; }
    void SetGravity(const Vector3& g) { _gravity = g; }

    // Bullet bodies currently simulated (one per Rigidbody, static collider or trigger).
    std::size_t BodyCount() const;

    // Called by a collider being destroyed: ends its contacts (telling the objects that still live)
    // and drops its body; a Rigidbody's body is rebuilt without it at the next step.
    void RemoveCollider(Collider& collider);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    Vector3 _gravity{0, -9.81f, 0};
};

}  // namespace Engine
