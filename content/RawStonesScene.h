#pragma once

namespace Engine {
class World;
}

namespace Content {

// The raw-stone wheel: every raw stone in the ordered gem's raw material, the ordered gem's see-through
// shape at the front for comparison, and a button that takes the stone in front to the cutting level.
void BuildRawStonesScene(Engine::World& world);

}  // namespace Content
