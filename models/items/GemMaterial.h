#pragma once

#include <memory>

#include "core/data/Item.h"

namespace Models::Items {

// A gem material: the raw stone's look, the two materials of a cut gem, and its shop price.
class GemMaterial : public Core::Data::Item {
public:
    std::shared_ptr<const Engine::Material> rawMaterial;
    std::shared_ptr<const Engine::Material> cutFrontMaterial;
    std::shared_ptr<const Engine::Material> cutBackMaterial;
    int cost = 0;        ///< Price, cash ($).
    bool buyed = false;  ///< Owned by the player.

    void WriteJson(Core::Data::Json& out) const override;
    void ReadJson(const Core::Data::Json& in) override;
};

}  // namespace Models::Items
