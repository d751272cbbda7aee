#pragma once

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "models/GemShapesModel.h"
#include "models/items/GemShape.h"

namespace UI {

// One gem shape in the shop: a preview of the cut gem in the shop's own pair of materials, its name and
// price, and either the locked look with a buy button or the unlocked look.
class ShopGemShapeItem : public Engine::Component {
public:
    std::shared_ptr<Models::GemShapesModel> gemShapes;
    Engine::Ref<Engine::GameObject> gemPlaceholder;
    std::shared_ptr<const Engine::Material> cutFrontMaterial;  ///< The same for every shape.
    std::shared_ptr<const Engine::Material> cutBackMaterial;   ///< The same for every shape.
    Engine::Ref<Engine::GameObject> locked;
    Engine::Ref<Engine::GameObject> unlocked;
    Engine::Ref<Engine::Text> priceText;
    Engine::Ref<Engine::Text> shapeNameText;
    Engine::Ref<Engine::Button> buyButton;

    // Shows `shape`: builds the preview, fills the labels, disables the buy button when the player
    // cannot afford it and shows the unlocked look when it is owned.
    void Init(std::shared_ptr<Models::Items::GemShape> shape);
    // Shows the locked or the unlocked look, whichever fits the shape.
    void UpdateItem();
    // Buys the shape when the player has the cash, then shows the result and saves the catalogue.
    void Buy();

    const std::shared_ptr<Models::Items::GemShape>& entry() const { return _shape; }
    // The preview gem, unset before Init.
    Engine::GameObject* Preview() const { return _gemInstance.Get(); }

private:
    // The save after a refused withdrawal: a failure is noted for the player and goes no further.
    void SaveUnchanged();

    Engine::Ref<Engine::GameObject> _gemInstance;
    Engine::Ref<Engine::MeshRenderer> _gemInstanceMeshRenderer;
    std::shared_ptr<Models::Items::GemShape> _shape;
};

}  // namespace UI
