/*
 * Searches the current world on each call and caches nothing, so the result follows a change of
 * world.
 */
#include "management/facades/OrderFactoryFacade.h"

#include <stdexcept>

#include "engine/scene/World.h"

namespace Management::Facades {

OrderFactory& OrderFactoryFacade::GetInstance() {
    Engine::World* world = Engine::World::Current();
    // Each step passes null on, so a missing world, object or component ends in the single throw
    // below.
    Engine::GameObject* object = world != nullptr ? world->Find("Order Factory") : nullptr;
    OrderFactory* factory = object != nullptr ? object->GetComponent<OrderFactory>() : nullptr;
    if (factory == nullptr) {
        throw std::runtime_error("no active \"Order Factory\" object with an OrderFactory");
    }
    return *factory;
}

}  // namespace Management::Facades
