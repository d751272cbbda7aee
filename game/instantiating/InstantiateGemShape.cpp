/*
 * The order supplies only the shape here; the material is the component's own field, so the
 * ordered gem material has no effect.
 */
#include "game/instantiating/InstantiateGemShape.h"

namespace Game::Instantiating {

InstantiateFromOrder::Staging InstantiateGemShape::Describe(const Models::Items::Order& order) const {
    return {Required(order.gemShape, "the order's gem shape").shapeModel.get(),
            "GemShape",
            true,
            {gemShapeProjectionMaterial}};
}

}  // namespace Game::Instantiating
