#include "game/instantiating/InstantiateRawStone.h"

namespace Game::Instantiating {

InstantiateFromOrder::Staging InstantiateRawStone::Describe(const Models::Items::Order& order) const {
    return {Required(order.rawStoneShape, "the order's raw stone shape").shapeModel.get(),
            "Gem",
            false,
            {Required(order.gemMaterial, "the order's gem material").rawMaterial}};
}

}  // namespace Game::Instantiating
