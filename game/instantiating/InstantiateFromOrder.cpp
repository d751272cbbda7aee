/*
 * OnStart runs the fixed sequence of steps, and the subclass's Describe supplies what varies
 * between them: template, tag, layer choice and materials.
 */
#include "game/instantiating/InstantiateFromOrder.h"

#include "engine/scene/Layers.h"
#include "engine/scene/World.h"

namespace Game::Instantiating {

void InstantiateFromOrder::OnStart() {
    acceptedOrders->Load();
    const auto order = acceptedOrders->GetLast();
    // Describe runs before anything is created, so an order item it reports as missing leaves no
    // instance behind.
    const Staging staging = Describe(*order);
    if (staging.shapeModel == nullptr) {
        throw Engine::MissingReferenceError("the order's shape model is not set");
    }

    Engine::GameObject& instance = world().Instantiate(*staging.shapeModel, &transform());
    _instance = instance;
    if (staging.gemShapeLayer) {
        // NameToLayer gives -1 for an undefined layer, which no object may be on.
        if (const int layer = Engine::Layers::NameToLayer("GemShape"); layer >= 0) {
            instance.layer = layer;
        }
    }
    instance.tag = staging.tag;
    _renderer = instance.GetComponent<Engine::MeshRenderer>();
    _renderer->materials = staging.materials;
    // Invoked last, so listeners receive the instance with its layer, tag and materials already
    // set.
    onInstantiate.Invoke(&instance);
}

}  // namespace Game::Instantiating
