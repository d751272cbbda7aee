#pragma once

namespace Engine {
class World;
}

namespace Content {

// The first launch's welcome: what the game is about and a button into the order screen.
void BuildWelcomeScene(Engine::World& world);

}  // namespace Content
