#pragma once

#include <memory>

#include "engine/scene/Prefab.h"
#include "models/GemMaterialsModel.h"
#include "models/items/GemMaterial.h"
#include "ui/ShopItem.h"

namespace UI {

// One gem material in the shop, previewed as one stone model in the material's two cut materials.
// Purchases log "Success" or "Withdraw failed".
class ShopGemMaterialItem : public ShopItem<Models::Items::GemMaterial, Models::GemMaterialsModel> {
public:
    std::shared_ptr<Models::GemMaterialsModel> gemMaterials;
    std::shared_ptr<const Engine::Prefab> stoneTemplate;  ///< The same for every material.
    Engine::Ref<Engine::Text> materialName;

private:
    PreviewLook Look(const Models::Items::GemMaterial& material) const override;
    Engine::Text& NameLabel() override { return *materialName; }
    Models::GemMaterialsModel& SavedCatalogue() override { return *gemMaterials; }
    void Purchased(bool paid) override;
};

}  // namespace UI
