#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

namespace Game::Helpers {

// Keeps its object in the world where the main camera sees the centre of a UI element, `depth` metres
// in front of the camera, every frame: a 3D object shown inside a card at any screen size.
class PinToElement : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> element;
    float depth = 5;  ///< Metres along the camera's forward.

    void OnFrame() override;
    // Moves the object at once (OnFrame does the same).
    void Pin();
};

}  // namespace Game::Helpers
