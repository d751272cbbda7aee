#pragma once

#include <memory>

#include "core/events/ActionChain.h"
#include "models/AcceptedOrdersModel.h"

namespace Game::ActionChain {

// Pays out the order just finished (the last accepted one): marks it completed, adds its revenue to
// the player's cash, saves the accepted orders and takes the order off offer. The deposit and the save
// are one commit point; when it fails the order stays unpaid and the failure is noted for the player.
// An order already completed (or none at all) is not paid again. Finishes at the next physics step.
class GetReward : public Core::Events::ActionChain {
public:
    std::shared_ptr<Models::AcceptedOrdersModel> acceptedOrders;

protected:
    void Init() override;
    bool Iterate() override { return false; }
};

}  // namespace Game::ActionChain
