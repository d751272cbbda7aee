#pragma once

#include <memory>

#include "core/data/Item.h"

namespace Models::Items {

// A gem shape: the model of the cut gem, whose mesh is the target the player cuts towards.
class GemShape : public Core::Data::Item {
public:
    std::shared_ptr<const Engine::Prefab> shapeModel;
    int cost = 0;        ///< Price, cash ($).
    bool buyed = false;  ///< Owned by the player.

    void WriteJson(Core::Data::Json& out) const override;
    void ReadJson(const Core::Data::Json& in) override;
};

}  // namespace Models::Items
