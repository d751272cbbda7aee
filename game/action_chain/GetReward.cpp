#include "game/action_chain/GetReward.h"

#include <exception>

#include "core/data/PlayerPreferences.h"
#include "engine/platform/Log.h"
#include "management/OrderFactory.h"

namespace Game::ActionChain {

void GetReward::Init() {
    acceptedOrders->Load();
    const auto order = acceptedOrders->Count() > 0 ? acceptedOrders->GetLast() : nullptr;
    if (!order || order->completed) {
        // A level entered again after its order was paid (a start scene, a stale state) pays nothing.
        Engine::Log::Warning("No order in progress: nothing paid");
        return;
    }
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
