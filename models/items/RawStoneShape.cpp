/*
 * Writes a raw stone shape to JSON and reads it back, the base item's part first.
 */
#include "models/items/RawStoneShape.h"

namespace Models::Items {

void RawStoneShape::WriteJson(Core::Data::Json& out) const {
    Item::WriteJson(out);
    out["shapeModel"] = Core::Data::JsonFields::AssetValue(shapeModel.get());
    out["cost"] = cost;
    out["buyed"] = buyed;
}

void RawStoneShape::ReadJson(const Core::Data::Json& in) {
    Item::ReadJson(in);
    // A new member needs a line here and one in WriteJson, under the same key.
    Core::Data::JsonFields::Read(in, "shapeModel", shapeModel);
    Core::Data::JsonFields::Read(in, "cost", cost);
    Core::Data::JsonFields::Read(in, "buyed", buyed);
}

}  // namespace Models::Items
