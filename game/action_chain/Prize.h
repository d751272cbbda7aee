#pragma once

#include <memory>
#include <string>

#include "models/GemMaterialsModel.h"
#include "models/GemShapesModel.h"

namespace Game::ActionChain {

// What the order that completes a cycle of the prize bar wins: the cheapest gem shape or gem material
// the player does not own yet, or, once everything is owned, cash equal to the order's revenue.
class Prize {
public:
    enum class Kind { None, GemShape, GemMaterial, Cash };

    Kind kind = Kind::None;
    std::string name;  ///< The entry's name; empty for cash and none.
    int value = 0;     ///< The entry's price, or the cash paid ($).

    // The prize for an order of `revenue` from the catalogues as they are in memory (either may be
    // null). The cheapest entry not owned wins; on equal prices the gem shape, then the earlier entry.
    static Prize Choose(const Models::GemShapesModel* shapes, const Models::GemMaterialsModel* materials,
                        int revenue);

    // "gemShape", "gemMaterial", "cash" or "none".
    static const char* KindName(Kind kind);
};

}  // namespace Game::ActionChain
