#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/data/Record.h"
#include "models/items/GemMaterial.h"
#include "models/items/GemShape.h"
#include "models/items/JewelryMaterial.h"
#include "models/items/JewelryShape.h"
#include "models/items/RawStoneShape.h"

namespace Models::Items {

// An order for a gem of one shape and material, set in one piece of jewelry, cut from one raw stone.
// The five records are written out in full, so an order read back holds records of its own, not the
// catalogues' ones. An order only reads its records: read back, they are shared with the other orders
// of its catalogue that hold the same ones.
class Order : public Core::Data::Record<Order> {
public:
    int hash = 0;  ///< Order number shown to the player.
    std::shared_ptr<const GemMaterial> gemMaterial;
    std::shared_ptr<const GemShape> gemShape;
    std::shared_ptr<const JewelryMaterial> jewelryMaterial;
    std::shared_ptr<const JewelryShape> jewelryShape;
    std::shared_ptr<const RawStoneShape> rawStoneShape;
    float accuracy = 0;  ///< Cut accuracy in percent, 0 to 100.
    int cost = 0;        ///< Gem shape + gem material + jewelry shape + jewelry material costs, cash ($).
    bool completed = false;
    int revenue = 0;  ///< Paid for the cut, cash ($).
    // The prize this order won by completing a cycle of the prize bar: the gem shape's or gem material's
    // name, empty when none (or a cash prize); prizeCash the cash prize ($) paid on top of the revenue.
    std::string prize;
    int prizeCash = 0;

    // Every completed order stays in its catalogue: many, and under one name.
    static constexpr std::size_t maxCatalogueEntries = 100'000;
    static constexpr bool namesMayRepeat = true;

    // The members after `name`, in file order: writing and reading both walk this list.
    static constexpr auto Fields() {
        using Core::Data::Field;
        using Core::Data::FieldRule;
        return std::tuple{Field{"hash", &Order::hash},
                          Field{"gemMaterial", &Order::gemMaterial},
                          Field{"gemShape", &Order::gemShape},
                          Field{"jewelryMaterial", &Order::jewelryMaterial},
                          Field{"jewelryShape", &Order::jewelryShape},
                          Field{"rawStoneShape", &Order::rawStoneShape},
                          Field{"accuracy", &Order::accuracy},
                          Field{"cost", &Order::cost, FieldRule::NonNegative},
                          Field{"completed", &Order::completed},
                          Field{"revenue", &Order::revenue},
                          Field{"prize", &Order::prize},
                          Field{"prizeCash", &Order::prizeCash, FieldRule::NonNegative}};
    }
};

// Makes the orders hold one record object for records written alike, so that a long list read back
// holds each distinct record once (see Core::Data::ShareRecords). Only for orders whose records no one
// else holds: records read back or parsed, never a catalogue's own.
void ShareRecords(std::vector<std::shared_ptr<Order>>& orders);

}  // namespace Models::Items
