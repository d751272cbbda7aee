#pragma once

#include <memory>
#include <tuple>

#include "core/data/Record.h"

namespace Models::Items {

// A raw stone, as laid out on the stone wheel and cut in the level.
class RawStoneShape : public Core::Data::Record<RawStoneShape> {
public:
    std::shared_ptr<const Engine::Prefab> shapeModel;
    int cost = 0;        ///< Price, cash ($).
    bool buyed = false;  ///< Owned by the player.

    // The members after `name`, in file order: writing and reading both walk this list.
    static constexpr auto Fields() {
        using Core::Data::Field;
        using Core::Data::FieldRule;
        return std::tuple{Field{"shapeModel", &RawStoneShape::shapeModel},
                          Field{"cost", &RawStoneShape::cost, FieldRule::Cost},
                          Field{"buyed", &RawStoneShape::buyed}};
    }
};

}  // namespace Models::Items
