#include "content/Effects.h"

#include <utility>
#include <vector>

#include "content/Sounds.h"
#include "content/ViewEdgeAnchor.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Gradient.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/common/ParticlesLoop.h"

namespace Content {

namespace {

using Engine::Color;
using Engine::Gradient;
using Engine::ParticleSystem;

// Paper colours, one band each: a piece takes one of them, never a blend.
Gradient ConfettiColours() {
    const Color colours[] = {
        {0.96f, 0.26f, 0.34f}, {1.0f, 0.6f, 0.16f}, {1.0f, 0.86f, 0.22f}, {0.3f, 0.84f, 0.46f},
        {0.24f, 0.6f, 1.0f},   {0.66f, 0.4f, 1.0f}, {1.0f, 0.46f, 0.76f},
    };
    constexpr int kCount = static_cast<int>(sizeof(colours) / sizeof(colours[0]));
    std::vector<Gradient::ColorKey> keys;
    for (int i = 0; i < kCount; ++i) {
        keys.push_back({colours[i], static_cast<float>(i) / kCount});
        keys.push_back({colours[i], static_cast<float>(i + 1) / kCount});
    }
    return Gradient(std::move(keys));
}

// Confetti looks the same from every emitter: paper squares that drift, then fade at the end.
void ConfettiLook(ParticleSystem& system) {
    system.playOnEnable = true;
    system.startColor = ConfettiColours();
    system.colorOverLifetime = Gradient({{Color::White, 0}}, {{1, 0}, {1, 0.8f}, {0, 1}});
    system.startSize = {0.07f, 0.12f};
    system.startLifetime = {2.5f, 3.5f};
    system.maxParticles = 400;
}

}  // namespace

ParticleSystem& Effects::Sparks(Engine::World& world, Engine::Transform& knife) {
    Engine::GameObject& object = world.CreateObject("Sparks", &knife);
    // On the blade's upper face, at the stone's side facing the camera, spraying up and towards it.
    object.transform().SetLocalPosition({0, 0.06f, -0.42f});
    object.transform().SetLocalRotation(Engine::Quaternion::Euler(-35, 0, 0));
    auto& sparks = object.AddComponent<ParticleSystem>();
    sparks.loop = true;
    sparks.duration = 1;
    sparks.rateOverTime = 90;
    sparks.bursts = {{0, 10}};
    sparks.maxParticles = 300;
    sparks.shape = ParticleSystem::Shape::Cone;
    sparks.angle = 40;
    sparks.radius = 0.08f;
    sparks.startLifetime = {0.18f, 0.4f};
    sparks.startSpeed = {1.5f, 3.5f};
    sparks.startSize = {0.035f, 0.06f};
    sparks.sizeOverLifetime = {1, 0.2f};
    sparks.gravityModifier = 0.9f;
    sparks.damping = 0.6f;
    // White-hot at the blade, cooling through orange to a dull red.
    sparks.startColor = Gradient({{Color(1, 0.97f, 0.86f), 0}});
    sparks.colorOverLifetime = Gradient({{Color::White, 0},
                                         {Color(1, 0.85f, 0.42f), 0.25f},
                                         {Color(1, 0.46f, 0.09f), 0.6f},
                                         {Color(0.62f, 0.13f, 0.03f), 1}},
                                        {{1, 0}, {1, 0.6f}, {0, 1}});
    return sparks;
}

ParticleSystem& Effects::Sparkle(Engine::World& world, const Engine::Vector3& position) {
    Engine::GameObject& object = world.CreateObject("Sparkle");
    object.transform().SetPosition(position);
    auto& glints = object.AddComponent<ParticleSystem>();
    glints.playOnEnable = false;
    glints.loop = false;
    glints.duration = 0.2f;
    glints.rateOverTime = 0;
    glints.bursts = {{0, 28}};
    glints.maxParticles = 40;
    glints.shape = ParticleSystem::Shape::Sphere;
    glints.radius = 0.25f;
    glints.startLifetime = {0.3f, 0.55f};
    glints.startSpeed = {0.6f, 1.6f};
    glints.startSize = {0.05f, 0.1f};
    glints.sizeOverLifetime = {1, 0.1f};
    glints.damping = 2.0f;
    glints.startColor = Gradient({{Color(1, 1, 1), 0}, {Color(1, 0.86f, 0.45f), 1}});
    glints.colorOverLifetime = Gradient({{Color::White, 0}}, {{1, 0}, {1, 0.5f}, {0, 1}});
    object.SetActive(false);
    return glints;
}

Engine::GameObject& Effects::Confetti(Engine::World& world, float depth) {
    // Laid out for depth -1, 5 in front of the camera; farther away it spreads as the view does.
    const float spread = (depth + 6) / 5;
    // The shower: pieces drifting down from above the top of the screen, until the loop is ended.
    Engine::GameObject& confetti = world.CreateObject("Confetti");
    confetti.transform().SetPosition({0, 3.4f * spread, depth});
    auto& shower = confetti.AddComponent<ParticleSystem>();
    ConfettiLook(shower);
    shower.loop = true;
    shower.duration = 1;
    shower.rateOverTime = 45;
    shower.bursts = {{0, 40}};
    shower.shape = ParticleSystem::Shape::Sphere;
    shower.radius = 1.4f * spread;
    shower.startSpeed = {0.2f, 0.8f};
    shower.gravityModifier = 0.12f;
    shower.damping = 0.8f;
    confetti.AddComponent<Game::Common::ParticlesLoop>().particleSystem = &shower;

    // The cannons: one volley each from the bottom corners, up and inwards.
    struct Cannon {
        const char* name;
        float x;
        float tilt;  ///< degrees about the view axis; negative leans right
    };
    for (const Cannon cannon : {Cannon{"Confetti Left", -1.7f, -25}, Cannon{"Confetti Right", 1.7f, 25}}) {
        Engine::GameObject& object = world.CreateObject(cannon.name, &confetti.transform());
        object.transform().SetPosition({cannon.x * spread, -2.2f * spread, depth});
        object.transform().SetRotation(Engine::Quaternion::Euler(0, 0, cannon.tilt));
        // Out at the screen's sides on a wide screen too, not firing from the middle of the bench.
        object.AddComponent<ViewEdgeAnchor>();
        auto& volley = object.AddComponent<ParticleSystem>();
        ConfettiLook(volley);
        volley.loop = false;
        volley.duration = 0.6f;
        volley.rateOverTime = 60;
        volley.bursts = {{0, 70}};
        volley.shape = ParticleSystem::Shape::Cone;
        volley.angle = 12;
        volley.radius = 0.1f;
        volley.startSpeed = {5 * spread, 7.5f * spread};
        volley.gravityModifier = 0.35f;
        volley.damping = 1.1f;
    }
    // The pops and the rustle, heard when the shower starts.
    Sounds::Attach(confetti, Sounds::kConfetti).playOnAwake = true;
    confetti.SetActive(false);
    return confetti;
}

}  // namespace Content
