/*
 * Stores each velocity together with a flag that marks it as explicitly set.
 */
#include "engine/physics/Rigidbody.h"

namespace Engine {

void Rigidbody::SetVelocity(const Vector3& v) {
    _velocity = v;
    _velocitySet = true;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    _angularVelocity = w;
    _angularVelocitySet = true;
}

}  // namespace Engine
