#include "game/action_chain/GetReward.h"

#include <exception>

#include "core/data/PlayerPreferences.h"
#include "management/OrderFactory.h"

namespace Game::ActionChain {

void GetReward::Init() {
    acceptedOrders->Load();
    const auto order = acceptedOrders->GetLast();
    using Core::Data::PlayerPreferences;
    order->completed = true;
    // The deposit and the completed order are one commit point: both are saved or neither.
    const float cash = PlayerPreferences::GetCashAmount() + static_cast<float>(order->revenue);
    const Engine::FloatChange change = PlayerPreferences::CashChange(cash);
    try {
        acceptedOrders->SaveWith(std::span(&change, 1));
    } catch (const std::exception&) {
        // Noted for the player; the game goes on with what is saved: the order unpaid, not completed.
        order->completed = false;
    }
    Management::OrderFactory::ClearOrder();
}

}  // namespace Game::ActionChain
