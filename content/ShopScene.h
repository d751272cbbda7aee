#pragma once

namespace Engine {
class World;
}

namespace Content {

// The shop: a page of gem materials and a page of gem shapes, one item view per catalogue entry, the
// cash, and the way back to the order screen.
void BuildShopScene(Engine::World& world);

}  // namespace Content
