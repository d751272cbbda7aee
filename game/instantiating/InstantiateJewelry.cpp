/*
 * Both the shape and the material come from the order; the root gets the tag "Untagged", and its
 * layer is left alone.
 */
#include "game/instantiating/InstantiateJewelry.h"

namespace Game::Instantiating {

InstantiateFromOrder::Staging InstantiateJewelry::Describe(const Models::Items::Order& order) const {
    return {Required(order.jewelryShape, "the order's jewelry shape").jewelryShapeModel.get(),
            "Untagged",
            false,
            {Required(order.jewelryMaterial, "the order's jewelry material").jewelryMaterial}};
}

}  // namespace Game::Instantiating
