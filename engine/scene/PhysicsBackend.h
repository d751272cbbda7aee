#pragma once

namespace Engine {

class World;

// The physics simulation as the world sees it. Step runs once per fixed physics step, after every
// component's OnPhysicsStep, and reports the step's contacts through World::SendContact* and
// World::SendTriggerEnter before it returns.
class PhysicsBackend {
public:
    virtual ~PhysicsBackend() = default;
    virtual void Step(World& world, float stepSeconds) = 0;
};

}  // namespace Engine
