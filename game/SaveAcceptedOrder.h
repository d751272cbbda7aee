#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "models/AcceptedOrdersModel.h"

namespace Game {

// Saves the accepted orders as they are in memory (without loading them first) when its scene starts.
class SaveAcceptedOrder : public Engine::Component {
public:
    std::shared_ptr<Models::AcceptedOrdersModel> acceptedOrders;

    void OnStart() override { acceptedOrders->Save(); }
};

}  // namespace Game
