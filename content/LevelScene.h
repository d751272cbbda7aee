#pragma once

namespace Engine {
class World;
}

namespace Content {

// The cutting level for the last accepted order: the camera, the stone holder that turns the stone face by
// face, the stone and the gem projection staged from the order, the result gem (hidden until the
// completion screen), the knife with its cutter, a stopper above the stone and the green zone near the
// gem's face, the scoring chain and the level analytics. After the last face no stroke or cut is made.
void BuildLevelScene(Engine::World& world);

// Completed orders per prize: every kOrdersToPrize-th completed order wins one.
inline constexpr int kOrdersToPrize = 5;

}  // namespace Content
