#include "ui/ShopGemMaterialItem.h"

#include <stdexcept>

#include "engine/platform/Log.h"

namespace UI {

ShopGemMaterialItem::PreviewLook ShopGemMaterialItem::Look(const Models::Items::GemMaterial& material) const {
    if (!stoneTemplate) {
        throw std::logic_error("the stone template is not set");
    }
    return {stoneTemplate.get(), material.cutFrontMaterial, material.cutBackMaterial};
}

void ShopGemMaterialItem::Purchased(bool paid) {
    Engine::Log::Info(paid ? "Success" : "Withdraw failed");
}

}  // namespace UI
