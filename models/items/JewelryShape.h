#pragma once

#include <memory>

#include "core/data/Item.h"

namespace Models::Items {

// The kind of jewelry the gem is set in.
class JewelryShape : public Core::Data::Item {
public:
    std::shared_ptr<const Engine::Prefab> jewelryShapeModel;
    int cost = 0;        ///< Price, cash ($).
    bool buyed = false;  ///< Owned by the player.

    void WriteJson(Core::Data::Json& out) const override;
    void ReadJson(const Core::Data::Json& in) override;
};

}  // namespace Models::Items
