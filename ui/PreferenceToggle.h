#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Toggle.h"

namespace UI {

// A settings switch bound to one stored flag: shows the stored flag on the toggle of its own object
// when first enabled, and stores the toggle's state at every ToggleEnabled (wired to the toggle's
// onValueChanged). Each setting derives from it and names its flag's reader and writer.
class PreferenceToggle : public Engine::Component {
public:
    // Sets the toggle to the stored flag without notifying its listeners: the flag is not written
    // back, and nothing wired to the toggle reacts to a change the player did not make.
    void OnStart() override;
    // Stores the toggle's current state as the flag.
    void ToggleEnabled();

protected:
    using Reader = bool (*)();
    using Writer = void (*)(bool);

    // `className` names the setting in the error for an object without a toggle.
    PreferenceToggle(const char* className, Reader read, Writer write)
        : _className(className), _read(read), _write(write) {}

private:
    Engine::Toggle& OwnToggle();

    const char* _className;
    Reader _read;
    Writer _write;
    Engine::Ref<Engine::Toggle> _toggle;  ///< On this object; taken when first needed.
};

}  // namespace UI
