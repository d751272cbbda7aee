#pragma once

namespace Engine {
class World;
}

namespace Content {

// The jewelry step: the ordered gem above its piece of jewelry, both turning with a swinging meter; a
// button stops the meter and pushes the gem into its setting, then the order screen comes back.
void BuildJewelryScene(Engine::World& world);

}  // namespace Content
