#pragma once

#include <optional>
#include <string>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Engine {

// Axes a Rigidbody may not move along or turn about (world axes).
enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (set & flag) == flag;
}

// Makes its object move under physics: the colliders on the object and its children (down to the next
// Rigidbody) form one body, whose pose is written to the object after every physics step. Setting the
// object's transform between steps teleports the body. The centre of mass is the object's origin.
// The settings below are read at every physics step; `enabled` has no effect.
class Rigidbody : public Component {
public:
    float mass = 1.0f;         ///< Kilograms, clamped to at least 1e-7.
    float drag = 0.0f;         ///< Per second: the velocity shrinks by 1 / (1 + drag * dt) per step.
    float angularDrag = 0.0f;  ///< The same for the angular velocity.
    bool useGravity = true;
    // Off: the body neither collides nor reports contacts or triggers, and raycasts miss it.
    bool detectCollisions = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    // Colliders on objects with this tag neither push this body nor are pushed by it: it passes through
    // them, and their contacts are still reported. Empty: everything solid pushes.
    std::string passThroughTag;

    // Kinematic bodies are moved only by their transform or MovePosition, push dynamic bodies and are
    // never pushed; gravity, forces and velocity do not apply.
    bool isKinematic() const { return _kinematic; }
    void SetKinematic(bool kinematic) { _kinematic = kinematic; }

    // World velocity (units/s) as of the last physics step, or as last set.
    Vector3 velocity() const { return _velocity; }
    void SetVelocity(const Vector3& v);
    // World angular velocity in radians/s.
    Vector3 angularVelocity() const { return _angularVelocity; }
    void SetAngularVelocity(const Vector3& w);

    // A force (mass * units/s^2) applied during the next physics step only: it adds
    // force * dt / mass to the velocity. Calls add up.
    void AddForce(const Vector3& force) { _force += force; }
    // Moves the body to a world position during the next physics step: a kinematic body moves there
    // smoothly (pushing what is in the way); a dynamic body is placed there, keeping its velocity.
    void MovePosition(const Vector3& position) { _moveTarget = position; }

private:
    friend class PhysicsWorld;

    bool _kinematic = false;
    Vector3 _velocity;
    Vector3 _angularVelocity;
    bool _velocitySet = false;
    bool _angularVelocitySet = false;
    Vector3 _force;
    std::optional<Vector3> _moveTarget;
};

}  // namespace Engine
