#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace UI {

// Tells the player when a save failed: shows the notice of Engine::Platform::Saves() ("Could not save:
// disk full") in `text`, with `panel` active, for showSeconds seconds after each new failure.
class SaveNotice : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> panel;
    Engine::Ref<Engine::Text> text;
    float showSeconds = 4;

    void OnFrame() override;

    bool IsShowing() const { return _showing; }

private:
    std::uint64_t _shownId = 0;
    float _time = 0;
    bool _showing = false;
};

}  // namespace UI
