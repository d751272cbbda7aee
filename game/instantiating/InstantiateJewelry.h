#pragma once

#include "game/instantiating/InstantiateFromOrder.h"

namespace Game::Instantiating {

// Stages the piece of jewelry of the setting step: the last order's jewelry shape, drawn with its
// jewelry material. Keeps its layer and tag.
class InstantiateJewelry : public InstantiateFromOrder {
protected:
    Staging Describe(const Models::Items::Order& order) const override;
};

}  // namespace Game::Instantiating
