#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/instantiating/RawStonesCircleSpawner.h"

namespace Game::Controls {

// When first enabled, puts its own object at the front of the raw stone wheel: pivotPosition's world
// position moved by -radius of the spawner along the world z axis.
class CarouselGemShapePosition : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> pivotPosition;  ///< The wheel's centre.
    Engine::Ref<Game::Instantiating::RawStonesCircleSpawner> rawStonesCircleSpawner;

    void OnStart() override;
};

}  // namespace Game::Controls
