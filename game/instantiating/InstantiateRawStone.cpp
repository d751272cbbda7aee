/*
 * Combines the order's raw stone shape with the raw material held by its gem material; each is
 * checked by name before OnStart creates anything.
 */
#include "game/instantiating/InstantiateRawStone.h"

namespace Game::Instantiating {

InstantiateFromOrder::Staging InstantiateRawStone::Describe(const Models::Items::Order& order) const {
    const Models::Items::GemMaterial& material = Required(order.gemMaterial, "the order's gem material");
    // A record saved unset reads back with no assets.
    Required(material.rawMaterial, "the raw material of the order's gem material");
    // The false leaves the layer step of OnStart out.
    return {Required(order.rawStoneShape, "the order's raw stone shape").shapeModel.get(),
            "Gem",
            false,
            {material.rawMaterial}};
}

}  // namespace Game::Instantiating
