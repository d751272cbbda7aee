/*
 * Writes a jewelry shape to JSON and reads it back, the base item's part first.
 */
#include "models/items/JewelryShape.h"

namespace Models::Items {

void JewelryShape::WriteJson(Core::Data::Json& out) const {
    Item::WriteJson(out);
    // The model is stored through AssetValue, and ReadJson must ask for this same key to get it
    // back.
    out["jewelryShapeModel"] = Core::Data::JsonFields::AssetValue(jewelryShapeModel.get());
    out["cost"] = cost;
    out["buyed"] = buyed;
}

void JewelryShape::ReadJson(const Core::Data::Json& in) {
    Item::ReadJson(in);
    Core::Data::JsonFields::Read(in, "jewelryShapeModel", jewelryShapeModel);
    Core::Data::JsonFields::Read(in, "cost", cost);
    Core::Data::JsonFields::Read(in, "buyed", buyed);
}

}  // namespace Models::Items
