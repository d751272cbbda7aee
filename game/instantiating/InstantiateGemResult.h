#pragma once

#include "game/instantiating/InstantiateFromOrder.h"

namespace Game::Instantiating {

// Stages the finished gem of the result screen: the last order's gem shape, tagged "GemShape", on the
// "GemShape" layer, drawn with the gem material's cut front material, then its cut back material.
class InstantiateGemResult : public InstantiateFromOrder {
protected:
    Staging Describe(const Models::Items::Order& order) const override;
};

}  // namespace Game::Instantiating
