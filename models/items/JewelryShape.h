#pragma once

#include <memory>
#include <tuple>

#include "core/data/Record.h"

namespace Models::Items {

// The kind of jewelry the gem is set in.
class JewelryShape : public Core::Data::Record<JewelryShape> {
public:
    std::shared_ptr<const Engine::Prefab> jewelryShapeModel;
    int cost = 0;        ///< Price, cash ($).
    bool buyed = false;  ///< Owned by the player.

    // The members after `name`, in file order: writing and reading both walk this list.
    static constexpr auto Fields() {
        using Core::Data::Field;
        using Core::Data::FieldRule;
        return std::tuple{Field{"jewelryShapeModel", &JewelryShape::jewelryShapeModel},
                          Field{"cost", &JewelryShape::cost, FieldRule::Cost},
                          Field{"buyed", &JewelryShape::buyed}};
    }
};

}  // namespace Models::Items
