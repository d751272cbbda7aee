/*
 * Writes a gem material to JSON and reads it back under the same keys, the base item's part first.
 */
#include "models/items/GemMaterial.h"

namespace Models::Items {

void GemMaterial::WriteJson(Core::Data::Json& out) const {
    Item::WriteJson(out);
    // The three materials go through AssetValue, while cost and buyed are stored as plain values.
    // A key renamed here must be renamed in ReadJson too, or the two no longer meet.
    out["rawMaterial"] = Core::Data::JsonFields::AssetValue(rawMaterial.get());
    out["cutFrontMaterial"] = Core::Data::JsonFields::AssetValue(cutFrontMaterial.get());
    out["cutBackMaterial"] = Core::Data::JsonFields::AssetValue(cutBackMaterial.get());
    out["cost"] = cost;
    out["buyed"] = buyed;
}

void GemMaterial::ReadJson(const Core::Data::Json& in) {
    Item::ReadJson(in);
    Core::Data::JsonFields::Read(in, "rawMaterial", rawMaterial);
    Core::Data::JsonFields::Read(in, "cutFrontMaterial", cutFrontMaterial);
    Core::Data::JsonFields::Read(in, "cutBackMaterial", cutBackMaterial);
    Core::Data::JsonFields::Read(in, "cost", cost);
    Core::Data::JsonFields::Read(in, "buyed", buyed);
}

}  // namespace Models::Items
