#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "ui/ShootMeter.h"

namespace Game::Controls {

// Turns the gem and the jewelry in step with the shoot meter while active: every physics step the gem
// is held tipped -90 degrees about x and turned by meter value * angle about the vertical, the jewelry
// by the opposite amount. Idle until SetActive.
class GemAndJewelryController : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> gemPlaceholder;
    Engine::Ref<Engine::GameObject> jewelryPlaceholder;
    Engine::Ref<UI::ShootMeter> shootMeter;
    float angle = 0;         ///< Largest turn of gem and jewelry, degrees.
    float pushDistance = 2;  ///< How far Push lowers the gem, metres.

    void OnPhysicsStep() override;

    // Disables the animators on both placeholders, so that their authored animations stop moving
    // them, and starts driving the placeholders.
    void SetActive();
    // Stops driving the placeholders; they keep their last rotation.
    void SetInactive() { _active = false; }
    // Moves the gem down by pushDistance along the world vertical, at once.
    void Push();

    bool IsActive() const { return _active; }

private:
    static void DisableAnimators(Engine::GameObject& placeholder);

    float _currentValue = 0;
    bool _active = false;
};

}  // namespace Game::Controls
