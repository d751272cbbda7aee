#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace UI {

// A message for the next screen that has a notice ("No order in progress: choose one here"), posted by
// a screen that sent the player back. Shown once, in `text` with `panel` active, for showSeconds seconds.
class SceneNotice : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> panel;
    Engine::Ref<Engine::Text> text;
    float showSeconds = 4;

    // Replaces any message not shown yet; logs it.
    static void Post(std::string message);
    // The message not shown yet; empty when none.
    static const std::string& Pending() { return Posted(); }
    // Hands the message not shown yet back and puts `message` in its place.
    static std::string ExchangePending(std::string message);

    void OnStart() override;
    void OnFrame() override;

    bool IsShowing() const { return _showing; }

private:
    static std::string& Posted();

    float _time = 0;
    bool _showing = false;
};

}  // namespace UI
