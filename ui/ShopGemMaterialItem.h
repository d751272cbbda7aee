#pragma once

#include <memory>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "models/GemMaterialsModel.h"
#include "models/items/GemMaterial.h"

namespace UI {

// One gem material in the shop: a preview stone in that material, its name and price, and either the
// locked look with a buy button or the unlocked look.
class ShopGemMaterialItem : public Engine::Component {
public:
    std::shared_ptr<Models::GemMaterialsModel> gemMaterials;
    Engine::Ref<Engine::GameObject> gemPlaceholder;
    std::shared_ptr<const Engine::Prefab> stoneTemplate;
    Engine::Ref<Engine::GameObject> locked;
    Engine::Ref<Engine::GameObject> unlocked;
    Engine::Ref<Engine::Text> priceText;
    Engine::Ref<Engine::Text> materialName;
    Engine::Ref<Engine::Button> buyButton;

    // Shows `material`: builds the preview, fills the labels, disables the buy button when the player
    // cannot afford it and shows the unlocked look when it is owned.
    void Init(std::shared_ptr<Models::Items::GemMaterial> material);
    // Shows the locked or the unlocked look, whichever fits the material.
    void UpdateItem();
    // Buys the material when the player has the cash, then shows the result and saves the catalogue.
    void Buy();

    const std::shared_ptr<Models::Items::GemMaterial>& entry() const { return _material; }
    // The preview stone, unset before Init.
    Engine::GameObject* Preview() const { return _gemInstance.Get(); }

private:
    // The save after a refused withdrawal: a failure is noted for the player and goes no further.
    void SaveUnchanged();

    Engine::Ref<Engine::GameObject> _gemInstance;
    Engine::Ref<Engine::MeshRenderer> _gemInstanceMeshRenderer;
    std::shared_ptr<Models::Items::GemMaterial> _material;
};

}  // namespace UI
