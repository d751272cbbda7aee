/*
 * Writes a gem shape to JSON and reads it back, the base item's part first.
 */
#include "models/items/GemShape.h"

namespace Models::Items {

void GemShape::WriteJson(Core::Data::Json& out) const {
    Item::WriteJson(out);
    // Key names are shared with ReadJson by spelling alone, so change both together.
    out["shapeModel"] = Core::Data::JsonFields::AssetValue(shapeModel.get());
    out["cost"] = cost;
    out["buyed"] = buyed;
}

void GemShape::ReadJson(const Core::Data::Json& in) {
    Item::ReadJson(in);
    Core::Data::JsonFields::Read(in, "shapeModel", shapeModel);
    Core::Data::JsonFields::Read(in, "cost", cost);
    Core::Data::JsonFields::Read(in, "buyed", buyed);
}

}  // namespace Models::Items
