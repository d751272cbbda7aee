/*
 * Specialises ShopPanel for gem materials, supplying the catalogue and the item name through two
 * overrides.
 */
#pragma once

#include <memory>

#include "models/GemMaterialsModel.h"
#include "ui/ShopGemMaterialItem.h"
#include "ui/ShopPanel.h"

namespace UI {

// The shop's page of gem materials.
class ShopGemMaterialsPanel : public ShopPanel<ShopGemMaterialItem, Models::GemMaterialsModel> {
public:
    // Has to be set before OfferedCatalogue is called, which returns a reference to its target.
    std::shared_ptr<Models::GemMaterialsModel> gemMaterials;

private:
    Models::GemMaterialsModel& OfferedCatalogue() override { return *gemMaterials; }
    const char* ItemName() const override { return "ShopGemMaterialItem"; }
};

}  // namespace UI
