#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene/Component.h"
#include "models/GemMaterialsModel.h"
#include "models/GemShapesModel.h"
#include "models/JewelryMaterialsModel.h"
#include "models/JewelryShapesModel.h"
#include "models/RawStoneShapesModel.h"
#include "models/items/Order.h"

namespace Management {

// Draws orders from the catalogues and keeps the order on offer for the whole run (it survives scene
// loads until it is paid out or discarded). While the count of cleared orders is a multiple of
// successEvery, the order drawn is one the player can accept with what they own.
class OrderFactory : public Engine::Component {
public:
    using OrderPtr = std::shared_ptr<Models::Items::Order>;

    OrderPtr currentOrder;  ///< The order offered in this scene, set at creation.
    std::shared_ptr<Models::GemShapesModel> gemShapesModel;
    std::shared_ptr<Models::GemMaterialsModel> gemMaterialsModel;
    std::shared_ptr<Models::JewelryShapesModel> jewelryShapesModel;
    std::shared_ptr<Models::JewelryMaterialsModel> jewelryMaterialsModel;
    std::shared_ptr<Models::RawStoneShapesModel> rawStoneShapesModel;
    int successEvery = 0;  ///< Orders: every n-th one drawn is acceptable.

    // Loads the catalogues, then offers the order on offer again (with its gem material and shape
    // refreshed from the catalogues) or draws a new one.
    void OnCreate() override;

    // Draws a new order and makes it the order on offer; currentOrder is left as it is.
    OrderPtr GenerateOrder();
    // True when the order on offer has an owned gem material and an owned gem shape.
    bool CheckOrderForCanAccept() const;
    // Draws until the order on offer is acceptable. When nothing owned could make one (no owned gem
    // material or gem shape), logs why and returns one plain draw instead of looping for ever.
    OrderPtr GenerateAcceptableOrder();

    static void ClearOrder();
    void ClearCurrentOrder() { ClearOrder(); }
    static void SetCurrentOrder(OrderPtr order);

    // The run's shared state, for presenters and tests.
    static const OrderPtr& OrderOnOffer() { return _currentGeneratedOrder; }
    static int ClearedOrderCount() { return _orderCount; }
    // Forgets the order on offer and the count, as at the start of a run (tests).
    static void ResetRunState();

    // All of the run's shared state: the order on offer, the orders cleared and the numbers drawn.
    struct RunState {
        OrderPtr onOffer;
        int cleared = 0;
        std::uint32_t drawn = 0;
    };
    // Hands the run's state back and puts `state` in its place (a second game in the process starts
    // from a fresh one and gives the first's back after).
    static RunState ExchangeRunState(RunState state);

private:
    OrderPtr ReloadOrderModelData(OrderPtr order) const;
    static int NextOrderNumber();

    static int _orderCount;
    static OrderPtr _currentGeneratedOrder;
};

}  // namespace Management
