#pragma once

#include <memory>

#include "engine/render/Material.h"
#include "game/instantiating/InstantiateFromOrder.h"

namespace Game::Instantiating {

// Stages the see-through projection of the ordered gem shape inside the stone: the last order's gem
// shape, tagged "GemShape", on the "GemShape" layer, drawn with gemShapeProjectionMaterial.
class InstantiateGemShape : public InstantiateFromOrder {
public:
    std::shared_ptr<const Engine::Material> gemShapeProjectionMaterial;

protected:
    Staging Describe(const Models::Items::Order& order) const override;
};

}  // namespace Game::Instantiating
