#pragma once

#include <memory>

#include "core/events/ActionChain.h"
#include "game/action_chain/Prize.h"
#include "models/AcceptedOrdersModel.h"
#include "models/GemMaterialsModel.h"
#include "models/GemShapesModel.h"

namespace Game::ActionChain {

// Pays out the order just finished (the last accepted one): marks it completed, adds its revenue to
// the player's cash, saves the accepted orders and takes the order off offer. When the completed orders
// then make a whole number of cycles of ordersToPrize, the order also wins its Prize (an entry of
// gemShapes or gemMaterials becomes owned, or the revenue is paid once more), recorded in the order.
// The deposit, the prize and the saves are one commit point; when it fails the order stays unpaid,
// nothing is won and the failure is noted for the player. An order already completed (or none at all) is
// not paid again. Finishes at the next physics step.
class GetReward : public Core::Events::ActionChain {
public:
    std::shared_ptr<Models::AcceptedOrdersModel> acceptedOrders;
    std::shared_ptr<Models::GemShapesModel> gemShapes;        ///< Prizes; may be unset.
    std::shared_ptr<Models::GemMaterialsModel> gemMaterials;  ///< Prizes; may be unset.
    int ordersToPrize = 0;  ///< Completed orders per prize; 0 for none, a negative count as its size.

    // The prize the last Init granted; kind None when the order won none (or the save failed).
    const Prize& GrantedPrize() const { return _prize; }

protected:
    void Init() override;
    bool Iterate() override { return false; }

private:
    Prize _prize;
};

}  // namespace Game::ActionChain
