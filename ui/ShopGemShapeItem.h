#pragma once

#include <memory>

#include "engine/render/Material.h"
#include "models/GemShapesModel.h"
#include "models/items/GemShape.h"
#include "ui/ShopItem.h"

namespace UI {

// One gem shape in the shop, previewed as the cut gem in the shop's own pair of materials.
class ShopGemShapeItem : public ShopItem<Models::Items::GemShape, Models::GemShapesModel> {
public:
    std::shared_ptr<Models::GemShapesModel> gemShapes;
    std::shared_ptr<const Engine::Material> cutFrontMaterial;  ///< The same for every shape.
    std::shared_ptr<const Engine::Material> cutBackMaterial;   ///< The same for every shape.
    Engine::Ref<Engine::Text> shapeNameText;

private:
    PreviewLook Look(const Models::Items::GemShape& shape) const override;
    Engine::Text& NameLabel() override { return *shapeNameText; }
    Models::GemShapesModel& SavedCatalogue() override { return *gemShapes; }
};

}  // namespace UI
