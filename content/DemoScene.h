#pragma once

namespace Engine {
class World;
}

namespace Content {

// A small scene that shows the action chain at work: one second after the scene starts a delay of half
// a second runs, then the confetti object is shown. Every step logs when it finishes.
void BuildDemoScene(Engine::World& world);

}  // namespace Content
