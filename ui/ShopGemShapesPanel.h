/*
 * Specialises ShopPanel for gem shapes, supplying the catalogue and the item name through two
 * overrides.
 */
#pragma once

#include <memory>

#include "models/GemShapesModel.h"
#include "ui/ShopGemShapeItem.h"
#include "ui/ShopPanel.h"

namespace UI {

// The shop's page of gem shapes.
class ShopGemShapesPanel : public ShopPanel<ShopGemShapeItem, Models::GemShapesModel> {
public:
    // OfferedCatalogue dereferences this, so it has to be set before that call.
    std::shared_ptr<Models::GemShapesModel> gemShapes;

private:
    Models::GemShapesModel& OfferedCatalogue() override { return *gemShapes; }
    const char* ItemName() const override { return "ShopGemShapeItem"; }
};

}  // namespace UI
