#pragma once

namespace Engine {
class World;
}

namespace Content {

// The order screen: the order on offer with a turning preview of its gem, accept and decline, the cash,
// and the ways to the shop and the settings.
void BuildOrdersScene(Engine::World& world);

}  // namespace Content
