#pragma once

namespace Engine {
class World;
}

namespace Content {

// Sound and vibration switches, and the way back to the order screen.
void BuildSettingsScene(Engine::World& world);

}  // namespace Content
