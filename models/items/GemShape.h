#pragma once

#include <memory>
#include <tuple>

#include "core/data/Record.h"

namespace Models::Items {

// A gem shape: the model of the cut gem, whose mesh is the target the player cuts towards.
class GemShape : public Core::Data::Record<GemShape> {
public:
    std::shared_ptr<const Engine::Prefab> shapeModel;
    int cost = 0;        ///< Price, cash ($).
    bool buyed = false;  ///< Owned by the player.

    // The members after `name`, in file order: writing and reading both walk this list.
    static constexpr auto Fields() {
        using Core::Data::Field;
        using Core::Data::FieldRule;
        return std::tuple{Field{"shapeModel", &GemShape::shapeModel},
                          Field{"cost", &GemShape::cost, FieldRule::Cost}, Field{"buyed", &GemShape::buyed}};
    }
};

}  // namespace Models::Items
