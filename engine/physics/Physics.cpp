/*
 * Looks up the PhysicsWorld of the current world anew on each call, so no pointer to it outlives a
 * query.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"

namespace Engine {

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, unsigned layerMask) {
    World* world = World::Current();
    auto* physics = world != nullptr ? dynamic_cast<PhysicsWorld*>(world->Physics()) : nullptr;
    return physics != nullptr && physics->Raycast(ray, hit, maxDistance, layerMask);
}

}  // namespace Engine
