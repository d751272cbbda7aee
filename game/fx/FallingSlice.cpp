/*
 * Makes a separate, fading copy of a cut piece and animates it by hand, without a rigid body. Drop
 * builds the copy and sets its drift and spin; OnFrame then moves, turns and fades it until its
 * lifetime is over. _materials and _alpha are filled in step, so one index serves both.
 */
#include "game/fx/FallingSlice.h"

#include <algorithm>

#include "engine/math/Quaternion.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace Game::FX {

FallingSlice* FallingSlice::Drop(Engine::GameObject& piece, int variant) {
    auto* filter = piece.GetComponent<Engine::MeshFilter>();
    auto* renderer = piece.GetComponent<Engine::MeshRenderer>();
    if (filter == nullptr || renderer == nullptr || !filter->sharedMesh ||
        filter->sharedMesh->vertexCount() == 0) {
        return nullptr;
    }
    Engine::GameObject& copy = piece.world().CreateObject("Falling Slice");
    copy.transform().SetPosition(piece.transform().position());
    copy.transform().SetRotation(piece.transform().rotation());
    // The copy is created without a parent, so it takes the piece's world scale as its local one.
    copy.transform().SetLocalScale(piece.transform().lossyScale());
    copy.AddComponent<Engine::MeshFilter>().sharedMesh = filter->sharedMesh;
    auto& look = copy.AddComponent<Engine::MeshRenderer>();
    auto& slice = copy.AddComponent<FallingSlice>();
    for (const auto& material : renderer->materials) {
        // The mesh is shared but the materials are copied, so fading does not touch the piece's
        // own look. An empty slot gets a default material.
        auto own = std::make_shared<Engine::Material>(material ? *material : Engine::Material());
        own->transparent = true;
        slice._alpha.push_back(own->color.a);
        slice._materials.push_back(own);
        look.materials.push_back(own);
    }
    // Drifting a little towards the camera and to one side, turning about a tilted axis.
    const float side = (variant % 2 == 0 ? 1.0f : -1.0f) * (0.25f + 0.05f * static_cast<float>(variant % 5));
    // Variant 3 gives a side drift of -0.4 and a spin of 195 degrees per second; the combinations
    // repeat after 20 variants.
    slice.velocity = Engine::Vector3(side, 0.4f, -0.35f);
    slice.spinAxis = Engine::Vector3(1, 0, side).Normalized();
    slice.spinRate = 120 + 25 * static_cast<float>(variant % 4);
    return &slice;
}

void FallingSlice::OnFrame() {
    const float dt = Engine::Time::deltaTime();
    _age += dt;
    if (_age >= lifetime) {
        world().Destroy(gameObject());
        return;
    }
    velocity.y -= gravity * dt;
    Engine::Transform& pose = transform();
    pose.SetPosition(pose.position() + velocity * dt);
    // The new turn is multiplied on the left, so spinAxis stays fixed in the world while the slice
    // tumbles.
    pose.SetRotation(Engine::Quaternion::AngleAxis(spinRate * dt, spinAxis) * pose.rotation());
    // Full for the first third, then fading to nothing.
    const float fade = std::clamp(1.5f * (1.0f - _age / lifetime), 0.0f, 1.0f);
    // With lifetime 1.2, the fade is 1 up to 0.4 s and 0.5 at 0.8 s. Scaling the starting alpha
    // keeps a translucent material's look.
    for (std::size_t i = 0; i < _materials.size(); ++i) {
        _materials[i]->color.a = _alpha[i] * fade;
    }
}

}  // namespace Game::FX
