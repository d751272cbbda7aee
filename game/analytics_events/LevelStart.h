#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "models/AcceptedOrdersModel.h"

namespace Game::AnalyticsEvents {

// Reports the level start for the order being worked on. When first enabled it readies the analytics,
// loads the accepted orders and invokes onStart, to which the level wires SendLevelStartEvent.
class LevelStart : public Engine::Component {
public:
    std::shared_ptr<Models::AcceptedOrdersModel> acceptedOrders;
    Engine::Event<> onStart;

    void OnStart() override;
    void SendLevelStartEvent();
};

}  // namespace Game::AnalyticsEvents
