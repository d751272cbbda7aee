#pragma once

#include <limits>

#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

// Queries against the physics world of World::Current().
class Physics {
public:
    // Every layer except "Ignore Raycast" (layer 2).
    static constexpr unsigned kDefaultRaycastLayers = ~(1u << 2);

    // PhysicsWorld::Raycast of the current world; false without a world or a PhysicsWorld.
    static bool Raycast(const Ray& ray, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        unsigned layerMask = kDefaultRaycastLayers);
};

}  // namespace Engine
