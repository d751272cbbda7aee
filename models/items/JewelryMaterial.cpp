/*
 * Writes a jewelry material to JSON and reads it back, the base item's part first.
 */
#include "models/items/JewelryMaterial.h"

namespace Models::Items {

void JewelryMaterial::WriteJson(Core::Data::Json& out) const {
    Item::WriteJson(out);
    out["jewelryMaterial"] = Core::Data::JsonFields::AssetValue(jewelryMaterial.get());
    out["cost"] = cost;
    out["buyed"] = buyed;
}

void JewelryMaterial::ReadJson(const Core::Data::Json& in) {
    Item::ReadJson(in);
    // Looks up the key WriteJson stores, which here is also the member's name; keep both sides
    // equal.
    Core::Data::JsonFields::Read(in, "jewelryMaterial", jewelryMaterial);
    Core::Data::JsonFields::Read(in, "cost", cost);
    Core::Data::JsonFields::Read(in, "buyed", buyed);
}

}  // namespace Models::Items
