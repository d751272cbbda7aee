#include "ui/PreferenceToggle.h"

#include <stdexcept>
#include <string>

#include "engine/scene/GameObject.h"

namespace UI {

void PreferenceToggle::OnStart() {
    OwnToggle().SetIsOnWithoutNotify(_read());
}

void PreferenceToggle::ToggleEnabled() {
    _write(OwnToggle().isOn());
}

Engine::Toggle& PreferenceToggle::OwnToggle() {
    // The toggle may report a change before this component's first-enable step.
    if (!_toggle) {
        _toggle = gameObject().GetComponent<Engine::Toggle>();
        if (!_toggle) {
            throw std::logic_error(std::string(_className) + " needs a Toggle on its object");
        }
    }
    return *_toggle;
}

}  // namespace UI
