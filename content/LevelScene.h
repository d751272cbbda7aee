#pragma once

namespace Engine {
class World;
}

namespace Content {

// The cutting level for the last accepted order: the camera, the stone holder that turns the stone face by
// face, the stone and the gem projection staged from the order, the knife with its cutter, a stopper
// above the stone and the green zone near the gem's face, the scoring chain and the level analytics.
void BuildLevelScene(Engine::World& world);

}  // namespace Content
