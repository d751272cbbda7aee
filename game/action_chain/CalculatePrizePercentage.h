#pragma once

#include <memory>

#include "core/events/ActionChain.h"
#include "engine/scene/Ref.h"
#include "models/AcceptedOrdersModel.h"
#include "ui/ProgressBar.h"

namespace Game::ActionChain {

// Drops the accepted orders that were never completed (saving the rest) and sets the prize bar to
// show the step the completed orders have made towards the next prize, one prize every
// ordersToPrize orders: with 4, the first order of a cycle takes the bar from 0 to 25 and the fourth
// from 75 to 100. With no completed order, or ordersToPrize 0, the bar stays at 0; a negative
// ordersToPrize counts as its absolute value. Does not start the bar. Finishes at the next physics
// step.
class CalculatePrizePercentage : public Core::Events::ActionChain {
public:
    std::shared_ptr<Models::AcceptedOrdersModel> acceptedOrders;
    Engine::Ref<UI::ProgressBar> progressBar;
    int ordersToPrize = 0;  ///< Completed orders per prize.

    // Completed orders modulo ordersToPrize (the completed count itself when ordersToPrize is 0), as
    // of the last Init.
    int CurrentOrderCount() const { return _currentOrderCount; }

protected:
    void Init() override;
    bool Iterate() override { return false; }

private:
    int _currentOrderCount = 0;
};

}  // namespace Game::ActionChain
