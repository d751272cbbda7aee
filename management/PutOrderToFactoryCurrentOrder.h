#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "models/AcceptedOrdersModel.h"

namespace Management {

// Puts a fixed, authored order in place of a drawn one.
class PutOrderToFactoryCurrentOrder : public Engine::Component {
public:
    std::shared_ptr<Models::AcceptedOrdersModel> acceptedOrders;
    std::shared_ptr<Models::Items::Order> order;

    // Appends `order` to the accepted orders, saves them and makes it the order on offer.
    void PutOrder();
};

}  // namespace Management
