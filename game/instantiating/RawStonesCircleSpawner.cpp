/*
 * Spreads one piece per raw stone shape evenly around a circle and gives them all a single shared
 * material. OnStart loads both models, then checks the order and the templates, and only then
 * instantiates pieces in catalogue order. Piece count and spacing are stored before the build
 * loop, which takes its spacing from the stored field.
 */
#include "game/instantiating/RawStonesCircleSpawner.h"

#include <string>

#include "core/movement/RotateByTime.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"

namespace Game::Instantiating {

using Engine::Vector3;

void RawStonesCircleSpawner::OnStart() {
    acceptedOrdersModel->Load();
    rawStoneShapes->Load();
    const int count = rawStoneShapes->Count();

    // Everything a piece needs is checked before the first one is built.
    std::shared_ptr<const Engine::Material> rawMaterial;
    if (count > 0) {
        // Asked for only with shapes to show, so an empty catalogue needs no accepted order.
        const auto order = acceptedOrdersModel->GetLast();
        if (!order->gemMaterial) {
            throw Engine::MissingReferenceError("the last accepted order has no gem material");
        }
        rawMaterial = order->gemMaterial->rawMaterial;
        for (int i = 0; i < count; ++i) {
            if (!rawStoneShapes->Get(i)->shapeModel) {
                throw Engine::MissingReferenceError("raw stone shape " + std::to_string(i) +
                                                    " has no template");
            }
        }
    }

    _pieceCount = count;
    // Eight shapes give 45 degrees. With no shapes the infinite value stays out of the position
    // maths, because the loop below does not run.
    _angleBetweenPieces = count > 0 ? 360.0f / static_cast<float>(count) : Engine::Mathf::Infinity;
    const Vector3 centre = transform().position();
    for (int i = 0; i < count; ++i) {
        const float theta = _angleBetweenPieces * static_cast<float>(i) + startRotationOffset;
        // With four shapes, radius 2 and the default offset, piece 1 has theta 270 and lands at
        // (0, -2, 0) from the centre, straight below it.
        const Vector3 position =
            centre + radius * (Engine::Quaternion::AngleAxis(theta, Vector3(-1, 0, 0)) * Vector3::Forward);
        Engine::GameObject& piece = world().Instantiate(*rawStoneShapes->Get(i)->shapeModel, &transform());
        piece.transform().SetPosition(position);
        // Nothing on the wheel touches a stone: no physics body for any of them.
        for (Engine::Collider* collider : piece.GetComponents<Engine::Collider>()) {
            collider->enabled = false;
        }
        piece.AddComponent<Core::Movement::RotateByTime>();
        auto* renderer = piece.GetComponent<Engine::MeshRenderer>();
        if (renderer == nullptr) {
            throw Engine::MissingReferenceError("raw stone template \"" + piece.name +
                                                "\" has no mesh renderer");
        }
        // Replaces the template's whole material list, so the piece ends with exactly one entry.
        renderer->materials = {rawMaterial};
    }
}

}  // namespace Game::Instantiating
