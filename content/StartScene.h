#pragma once

namespace Engine {
class World;
}

namespace Content {

// The first scene the game loads: writes the first-launch defaults, then moves on to the next scene.
void BuildStartScene(Engine::World& world);

}  // namespace Content
