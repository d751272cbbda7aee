#pragma once

#include <memory>

#include "core/data/Item.h"

namespace Models::Items {

// The metal of a piece of jewelry.
class JewelryMaterial : public Core::Data::Item {
public:
    std::shared_ptr<const Engine::Material> jewelryMaterial;
    int cost = 0;        ///< Price, cash ($).
    bool buyed = false;  ///< Owned by the player.

    void WriteJson(Core::Data::Json& out) const override;
    void ReadJson(const Core::Data::Json& in) override;
};

}  // namespace Models::Items
