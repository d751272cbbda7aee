#include "game/action_chain/GetReward.h"

#include "core/data/PlayerPreferences.h"
#include "management/OrderFactory.h"

namespace Game::ActionChain {

void GetReward::Init() {
    acceptedOrders->Load();
    const auto order = acceptedOrders->GetLast();
    order->completed = true;
    Core::Data::PlayerPreferences::AddCash(static_cast<float>(order->revenue));
    acceptedOrders->Save();
    Management::OrderFactory::ClearOrder();
}

}  // namespace Game::ActionChain
