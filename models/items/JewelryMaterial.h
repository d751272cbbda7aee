#pragma once

#include <memory>
#include <tuple>

#include "core/data/Record.h"

namespace Models::Items {

// The metal of a piece of jewelry.
class JewelryMaterial : public Core::Data::Record<JewelryMaterial> {
public:
    std::shared_ptr<const Engine::Material> jewelryMaterial;
    int cost = 0;        ///< Price, cash ($).
    bool buyed = false;  ///< Owned by the player.

    // The members after `name`, in file order: writing and reading both walk this list.
    static constexpr auto Fields() {
        using Core::Data::Field;
        using Core::Data::FieldRule;
        return std::tuple{Field{"jewelryMaterial", &JewelryMaterial::jewelryMaterial},
                          Field{"cost", &JewelryMaterial::cost, FieldRule::Cost},
                          Field{"buyed", &JewelryMaterial::buyed}};
    }
};

}  // namespace Models::Items
