#pragma once

#include "engine/math/Vector3.h"

namespace Engine {
class GameObject;
class ParticleSystem;
class Transform;
class World;
}  // namespace Engine

namespace Content {

// The authored particle effects: their looks (colours, sizes, motion) and where they sit.
class Effects {
public:
    // Hot sparks sprayed from the blade's front edge while it grinds the stone: white-hot, cooling to
    // orange and a dull red as they fall. Stopped until played; a child of the knife.
    static Engine::ParticleSystem& Sparks(Engine::World& world, Engine::Transform& knife);

    // A celebration of paper confetti in many colours, for a camera at (0, 0.2, -6) looking along +z:
    // a shower from the top of the screen and two cannons firing up from the bottom corners. Inactive;
    // it plays when shown. The shower loops until the object's ParticlesLoop ends it, after which the
    // pieces in the air fall and fade out. `depth` is the z of the pieces' plane; the farther, the wider
    // the celebration, so that it fills the same part of the screen.
    static Engine::GameObject& Confetti(Engine::World& world, float depth = -1);

    // A burst of white and gold glints at `position` (world space) that spread and fade within half a
    // second: a perfect setting. Inactive and stopped until played.
    static Engine::ParticleSystem& Sparkle(Engine::World& world, const Engine::Vector3& position);
};

}  // namespace Content
