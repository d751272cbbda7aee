#pragma once

#include "game/instantiating/InstantiateFromOrder.h"

namespace Game::Instantiating {

// Stages the raw stone the player cuts: the last order's raw stone shape, tagged "Gem", drawn with
// the gem material's raw material. Its layer is the template's.
class InstantiateRawStone : public InstantiateFromOrder {
protected:
    Staging Describe(const Models::Items::Order& order) const override;
};

}  // namespace Game::Instantiating
