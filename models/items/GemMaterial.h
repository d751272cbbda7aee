#pragma once

#include <memory>
#include <tuple>

#include "core/data/Record.h"

namespace Models::Items {

// A gem material: the raw stone's look, the two materials of a cut gem, and its shop price.
class GemMaterial : public Core::Data::Record<GemMaterial> {
public:
    std::shared_ptr<const Engine::Material> rawMaterial;
    std::shared_ptr<const Engine::Material> cutFrontMaterial;
    std::shared_ptr<const Engine::Material> cutBackMaterial;
    int cost = 0;        ///< Price, cash ($).
    bool buyed = false;  ///< Owned by the player.

    // The members after `name`, in file order: writing and reading both walk this list.
    static constexpr auto Fields() {
        using Core::Data::Field;
        using Core::Data::FieldRule;
        return std::tuple{Field{"rawMaterial", &GemMaterial::rawMaterial},
                          Field{"cutFrontMaterial", &GemMaterial::cutFrontMaterial},
                          Field{"cutBackMaterial", &GemMaterial::cutBackMaterial},
                          Field{"cost", &GemMaterial::cost, FieldRule::Cost},
                          Field{"buyed", &GemMaterial::buyed}};
    }
};

}  // namespace Models::Items
