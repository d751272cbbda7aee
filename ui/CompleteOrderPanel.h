#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "models/AcceptedOrdersModel.h"
#include "models/items/Order.h"

namespace UI {

// The completion screen: shows the revenue of the order just finished (the last accepted one), such as
// "120$", when first enabled; with a countUpTime it counts up to it from "0$" over that many seconds.
class CompleteOrderPanel : public Engine::Component {
public:
    std::shared_ptr<Models::AcceptedOrdersModel> acceptedOrders;
    Engine::Ref<Engine::Text> revenueText;
    float countUpTime = 0;  ///< Seconds; 0 shows the revenue at once.

    // Loads the accepted orders and shows the last one's revenue; fails when there is none.
    void OnStart() override;
    void OnFrame() override;
    // Saves the accepted orders as they are in memory; the cash is paid by the reward step.
    void GetReward();

    // The order shown, unset before the first-enable step.
    const std::shared_ptr<Models::Items::Order>& ShownOrder() const { return _order; }

private:
    std::shared_ptr<Models::Items::Order> _order;
    float _counted = 0;
};

}  // namespace UI
