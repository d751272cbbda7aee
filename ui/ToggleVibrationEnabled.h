#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Toggle.h"

namespace UI {

// The vibration switch of the settings: shows the stored vibration preference on the toggle of its own
// object when first enabled, and stores the toggle's state at every ToggleEnabled (wired to the
// toggle's onValueChanged).
class ToggleVibrationEnabled : public Engine::Component {
public:
    // Sets the toggle to the stored preference without notifying its listeners: the preference is not
    // written back, and nothing wired to the toggle reacts to a change the player did not make.
    void OnStart() override;
    // Stores the toggle's current state as the vibration preference.
    void ToggleEnabled();

private:
    Engine::Toggle& OwnToggle();

    Engine::Ref<Engine::Toggle> _toggle;  ///< On this object; taken when first needed.
};

}  // namespace UI
