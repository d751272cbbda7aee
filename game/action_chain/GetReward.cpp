#include "game/action_chain/GetReward.h"

#include <cstdint>
#include <exception>
#include <span>
#include <string_view>

#include "core/data/PlayerPreferences.h"
#include "engine/platform/Log.h"
#include "management/OrderFactory.h"

namespace Game::ActionChain {

namespace {

// True when `completed` orders close a cycle of `ordersToPrize` (64-bit: |INT_MIN| does not fit an int).
bool CompletesCycle(std::int64_t completed, int ordersToPrize) {
    const std::int64_t n = ordersToPrize < 0 ? -static_cast<std::int64_t>(ordersToPrize) : ordersToPrize;
    return n != 0 && completed > 0 && completed % n == 0;
}

}  // namespace

void GetReward::Init() {
    using Core::Data::PlayerPreferences;
    _prize = Prize{};
    acceptedOrders->Load();
    const auto order = acceptedOrders->Count() > 0 ? acceptedOrders->GetLast() : nullptr;
    if (!order || order->completed) {
        // A level entered again after its order was paid (a start scene, a stale state) pays nothing.
        Engine::Log::Warning("No order in progress: nothing paid");
        return;
    }
    order->completed = true;
    std::int64_t completed = 0;
    for (const auto& entry : acceptedOrders->All()) {
        completed += entry && entry->completed ? 1 : 0;
    }

    float cash = PlayerPreferences::GetCashAmount() + static_cast<float>(order->revenue);
    Prize prize;
    std::shared_ptr<Models::Items::GemShape> shape;
    std::shared_ptr<Models::Items::GemMaterial> material;
    if (CompletesCycle(completed, ordersToPrize)) {
        if (gemShapes) {
            gemShapes->Load();
        }
        if (gemMaterials) {
            gemMaterials->Load();
        }
        prize = Prize::Choose(gemShapes.get(), gemMaterials.get(), order->revenue);
        if (prize.kind == Prize::Kind::GemShape) {
            shape = gemShapes->Get(std::string_view(prize.name));
            shape->buyed = true;
            order->prize = prize.name;
        } else if (prize.kind == Prize::Kind::GemMaterial) {
            material = gemMaterials->Get(std::string_view(prize.name));
            material->buyed = true;
            order->prize = prize.name;
        } else {
            cash += static_cast<float>(prize.value);
            order->prizeCash = prize.value;
        }
    }

    // The deposit, the prize and the completed order are one commit point: all are saved or none.
    const Engine::FloatChange change = PlayerPreferences::CashChange(cash);
    try {
        if (shape) {
            Core::Data::SaveTogether(std::span(&change, 1), *acceptedOrders, *gemShapes);
        } else if (material) {
            Core::Data::SaveTogether(std::span(&change, 1), *acceptedOrders, *gemMaterials);
        } else {
            acceptedOrders->SaveWith(std::span(&change, 1));
        }
        _prize = prize;
    } catch (const std::exception&) {
        // Noted for the player; the game goes on with what is saved: the order unpaid, not completed.
        order->completed = false;
        order->prize.clear();
        order->prizeCash = 0;
        if (shape) {
            shape->buyed = false;
        }
        if (material) {
            material->buyed = false;
        }
    }
    Management::OrderFactory::ClearOrder();
}

}  // namespace Game::ActionChain
