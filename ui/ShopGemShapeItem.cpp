#include "ui/ShopGemShapeItem.h"

#include <stdexcept>

namespace UI {

ShopGemShapeItem::PreviewLook ShopGemShapeItem::Look(const Models::Items::GemShape& shape) const {
    if (!shape.shapeModel) {
        throw std::logic_error("gem shape \"" + shape.name + "\" has no shape model");
    }
    return {shape.shapeModel.get(), cutFrontMaterial, cutBackMaterial};
}

}  // namespace UI
