#pragma once

#include <memory>

#include "core/data/Item.h"

namespace Models::Items {

// A raw stone, as laid out on the stone wheel and cut in the level.
class RawStoneShape : public Core::Data::Item {
public:
    std::shared_ptr<const Engine::Prefab> shapeModel;
    int cost = 0;        ///< Price, cash ($).
    bool buyed = false;  ///< Owned by the player.

    void WriteJson(Core::Data::Json& out) const override;
    void ReadJson(const Core::Data::Json& in) override;
};

}  // namespace Models::Items
