/*
 * Draws orders from five catalogues and keeps the one on offer in static storage, so it outlives
 * the component that drew it. OnCreate loads the catalogues, then takes up the order on offer or
 * draws a new one. ClearOrder ends an offer and advances the count that decides whether the next
 * draw must be acceptable. ExchangeRunState and ResetRunState work on the same shared state.
 */
#include "management/OrderFactory.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"

namespace Management {

// Counts cleared orders, not drawn ones, and is shared by all instances.
int OrderFactory::_orderCount = 0;
OrderFactory::OrderPtr OrderFactory::_currentGeneratedOrder;

namespace {
// Advances with every draw, including those GenerateAcceptableOrder rejects.
std::uint32_t g_ordersDrawn = 0;

template <class Catalogue>
bool OwnsAny(const Catalogue& catalogue) {
    const auto& all = catalogue.All();
    return std::any_of(all.begin(), all.end(), [](const auto& entry) { return entry->buyed; });
}
}  // namespace

void OrderFactory::OnCreate() {
    gemShapesModel->Load();
    gemMaterialsModel->Load();
    jewelryShapesModel->Load();
    jewelryMaterialsModel->Load();
    rawStoneShapesModel->Load();

    if (_currentGeneratedOrder) {
        // The catalogues have just been loaded, so the order is pointed at their current entries.
        currentOrder = ReloadOrderModelData(_currentGeneratedOrder);
        return;
    }
    // With successEvery 3, the orders drawn at counts 0, 3 and 6 are acceptable ones, so a run
    // starts with one. The others are left to chance.
    currentOrder =
        Engine::Mathf::ModInt(_orderCount, successEvery) != 0 ? GenerateOrder() : GenerateAcceptableOrder();
}

int OrderFactory::NextOrderNumber() {
    // Distinct for every order of a run and scattered like an identity hash: an odd multiplier is a
    // bijection modulo 2^31.
    const std::uint32_t n = ++g_ordersDrawn;
    // The mask clears the top bit, so the number is never negative: n = 1 gives 506952113 and n =
    // 2 gives 1013904226.
    return static_cast<int>((n * 2654435761u) & 0x7fffffffu);
}

OrderFactory::OrderPtr OrderFactory::GenerateOrder() {
    auto order = std::make_shared<Models::Items::Order>();
    order->gemShape = gemShapesModel->GetRandom();
    order->gemMaterial = gemMaterialsModel->GetRandom();
    order->jewelryShape = jewelryShapesModel->GetRandom();
    order->jewelryMaterial = jewelryMaterialsModel->GetRandom();
    order->rawStoneShape = rawStoneShapesModel->GetRandom();
    // Summed in 64 bits and saturated to the field's range: catalogue prices may add up past INT_MAX.
    const std::int64_t sum = static_cast<std::int64_t>(order->gemShape->cost) + order->gemMaterial->cost +
                             order->jewelryShape->cost + order->jewelryMaterial->cost;
    // Four prices of 1000000000 add up to 4000000000, which is stored as 2147483647.
    order->cost = static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    order->hash = NextOrderNumber();
    _currentGeneratedOrder = order;
    return order;
}

// Only the gem's material and shape decide; the jewelry parts and the raw stone may be unowned. An
// order must be on offer, as the pointer is not tested.
bool OrderFactory::CheckOrderForCanAccept() const {
    const auto& order = *_currentGeneratedOrder;
    return order.gemMaterial->buyed && order.gemShape->buyed;
}

OrderFactory::OrderPtr OrderFactory::GenerateAcceptableOrder() {
    // Without an owned entry in both catalogues no draw could pass the check, and the loop below
    // would never end.
    if (!OwnsAny(*gemMaterialsModel) || !OwnsAny(*gemShapesModel)) {
        Engine::Log::Warning(!OwnsAny(*gemMaterialsModel)
                                 ? "No gem material is owned: no order can be accepted; drawing any order"
                                 : "No gem shape is owned: no order can be accepted; drawing any order");
        return GenerateOrder();
    }
    // Draws whole orders until one passes, each replacing the one on offer and using up an order
    // number. If picks are uniform, owning 1 of 5 materials and 2 of 10 shapes takes about 25
    // draws on average.
    do {
        GenerateOrder();
    } while (!CheckOrderForCanAccept());
    return _currentGeneratedOrder;
}

void OrderFactory::ClearOrder() {
    _currentGeneratedOrder.reset();
    // Wraps instead of overflowing after 2^31 orders.
    _orderCount = static_cast<int>(static_cast<unsigned>(_orderCount) + 1u);
}

// Changes the shared offer only; `currentOrder` of an existing factory keeps its value, and the
// next OnCreate takes up the new one.
void OrderFactory::SetCurrentOrder(OrderPtr order) {
    _currentGeneratedOrder = std::move(order);
}

// Moves the old state out before the new one goes in, so passing the returned value to a second
// call restores it.
OrderFactory::RunState OrderFactory::ExchangeRunState(RunState state) {
    RunState previous{std::move(_currentGeneratedOrder), _orderCount, g_ordersDrawn};
    _currentGeneratedOrder = std::move(state.onOffer);
    _orderCount = state.cleared;
    g_ordersDrawn = state.drawn;
    return previous;
}

// Leaves g_ordersDrawn running, so orders after a reset do not repeat the earlier numbers.
void OrderFactory::ResetRunState() {
    _currentGeneratedOrder.reset();
    _orderCount = 0;
}

// Changes the order in place and returns the same pointer, so the shared offer is refreshed too.
// Only the gem's material and shape are looked up again, the two whose `buyed` flags
// CheckOrderForCanAccept reads.
OrderFactory::OrderPtr OrderFactory::ReloadOrderModelData(OrderPtr order) const {
    // An entry missing from its catalogue keeps the record the order has (a null record would fail
    // in every later use).
    if (auto material = gemMaterialsModel->Get(order->gemMaterial->name)) {
        order->gemMaterial = std::move(material);
    } else {
        Engine::Log::Warning(
            Engine::Log::Format("Gem material \"{0}\" is not in the catalogue", order->gemMaterial->name));
    }
    if (auto shape = gemShapesModel->Get(order->gemShape->name)) {
        order->gemShape = std::move(shape);
    } else {
        Engine::Log::Warning(
            Engine::Log::Format("Gem shape \"{0}\" is not in the catalogue", order->gemShape->name));
    }
    return order;
}

}  // namespace Management
