#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace Content {

// Shows the cost of the order on offer ("300$") on the order card, read when first enabled (after the
// scene's order factory chose the order at creation).
class OrderCostLabel : public Engine::Component {
public:
    Engine::Ref<Engine::Text> label;

    void OnStart() override;
};

}  // namespace Content
