#pragma once

#include <memory>

#include "core/data/Item.h"
#include "models/items/GemMaterial.h"
#include "models/items/GemShape.h"
#include "models/items/JewelryMaterial.h"
#include "models/items/JewelryShape.h"
#include "models/items/RawStoneShape.h"

namespace Models::Items {

// An order for a gem of one shape and material, set in one piece of jewelry, cut from one raw stone.
// The five records are written out in full, so an order read back holds its own copies of them.
class Order : public Core::Data::Item {
public:
    int hash = 0;  ///< Order number shown to the player.
    std::shared_ptr<GemMaterial> gemMaterial;
    std::shared_ptr<GemShape> gemShape;
    std::shared_ptr<JewelryMaterial> jewelryMaterial;
    std::shared_ptr<JewelryShape> jewelryShape;
    std::shared_ptr<RawStoneShape> rawStoneShape;
    float accuracy = 0;  ///< Cut accuracy in percent, 0 to 100.
    int cost = 0;        ///< Gem shape + gem material + jewelry shape + jewelry material costs.
    bool completed = false;
    int revenue = 0;

    void WriteJson(Core::Data::Json& out) const override;
    void ReadJson(const Core::Data::Json& in) override;
};

// A copy with its own copies of the five records, as an order read back from a file has (see
// Core::Data::CopyOf).
std::shared_ptr<Order> CopyOf(const Order& order);

}  // namespace Models::Items
