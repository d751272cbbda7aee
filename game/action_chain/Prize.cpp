/*
 * Chooses a prize by starting from cash and letting each catalogue in turn replace it with a
 * cheaper entry the player does not own. It only reads the catalogues; marking the entry as owned
 * is left to the caller.
 */
#include "game/action_chain/Prize.h"

namespace Game::ActionChain {

namespace {

template <class Catalogue>
void Cheapest(const Catalogue* catalogue, Prize::Kind kind, Prize& best) {
    if (catalogue == nullptr) {
        return;
    }
    for (const auto& entry : catalogue->All()) {
        // While best is still cash its value is the revenue, not a price to beat, so the first
        // unowned entry wins at any cost. After that, the strict comparison keeps the earlier of
        // two equal prices.
        if (entry && !entry->buyed && (best.kind == Prize::Kind::Cash || entry->cost < best.value)) {
            best = Prize{kind, entry->name, entry->cost};
        }
    }
}

}  // namespace

Prize Prize::Choose(const Models::GemShapesModel* shapes, const Models::GemMaterialsModel* materials,
                    int revenue) {
    Prize prize{Kind::Cash, "", revenue};
    Cheapest(shapes, Kind::GemShape, prize);
    Cheapest(materials, Kind::GemMaterial, prize);
    return prize;
}

const char* Prize::KindName(Kind kind) {
    switch (kind) {
        case Kind::GemShape:
            return "gemShape";
        case Kind::GemMaterial:
            return "gemMaterial";
        case Kind::Cash:
            return "cash";
        case Kind::None:
            break;
    }
    return "none";
}

}  // namespace Game::ActionChain
