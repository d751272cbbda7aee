#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace UI {

// The completion screen's "Watch again" and "Share": hidden until the game that runs the screen offers
// what it can do (a replay or a test offers nothing), and asked for through the buttons' clicks, which
// that game takes after the frame. A message about the share ("Link copied") shows on its own pill for
// messageSeconds.
class ReplayButtons : public Engine::Component {
public:
    enum class Request { None, Watch, Share };

    Engine::Ref<Engine::GameObject> watchButton;
    Engine::Ref<Engine::GameObject> shareButton;
    Engine::Ref<Engine::GameObject> messagePanel;
    Engine::Ref<Engine::Text> messageText;
    float messageSeconds = 4;

    void OnStart() override;
    void OnFrame() override;

    // Shows the buttons of what can be done, hides the others.
    void Offer(bool watch, bool share);
    // The buttons' clicks.
    void AskWatch() { _request = Request::Watch; }
    void AskShare() { _request = Request::Share; }
    // What was asked for since the last call.
    Request TakeRequest();
    void Tell(std::string message);

private:
    Request _request = Request::None;
    float _shown = 0;
};

}  // namespace UI
