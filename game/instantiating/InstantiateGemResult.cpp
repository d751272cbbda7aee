/*
 * Answers OnStart with the finished gem's staging, checking both cut materials first so that a
 * missing one is reported by name.
 */
#include "game/instantiating/InstantiateGemResult.h"

namespace Game::Instantiating {

InstantiateFromOrder::Staging InstantiateGemResult::Describe(const Models::Items::Order& order) const {
    const Models::Items::GemMaterial& material = Required(order.gemMaterial, "the order's gem material");
    // A record saved unset reads back with no assets.
    Required(material.cutFrontMaterial, "the cut front material of the order's gem material");
    Required(material.cutBackMaterial, "the cut back material of the order's gem material");
    // A null template is passed on as it is, and OnStart rejects it. The front material takes
    // index 0 of the renderer's list, the back one index 1.
    return {Required(order.gemShape, "the order's gem shape").shapeModel.get(),
            "GemShape",
            true,
            {material.cutFrontMaterial, material.cutBackMaterial}};
}

}  // namespace Game::Instantiating
