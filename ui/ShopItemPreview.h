#pragma once

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"

namespace UI {

// The 3D preview of a shop item: an instance of the item's model shown on the UI layer.
class ShopItemPreview {
public:
    ShopItemPreview() = delete;

    struct Instance {
        Engine::GameObject& object;
        Engine::MeshRenderer& renderer;
    };

    // An instance of `model` under `placeholder`, on the "UI" layer, tipped -110 degrees about its own
    // x axis to face the shop camera, its renderer drawing `front` and `back` (a renderer is added
    // when the model has none).
    static Instance Create(Engine::GameObject& placeholder, const Engine::Prefab& model,
                           std::shared_ptr<const Engine::Material> front,
                           std::shared_ptr<const Engine::Material> back);
};

}  // namespace UI
