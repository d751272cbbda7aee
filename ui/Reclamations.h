#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace UI {

// The interstitial panel: every reclamationEvery-th counted Reclamate shows the panel with one entry
// of reclamationList, picked at random, for animationDuration seconds. Calls made while a panel is
// showing are not counted; a reclamationEvery of 0 never shows.
class Reclamations : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::GameObject>> reclamationList;
    Engine::Ref<Engine::GameObject> reclamationPanel;
    int reclamationEvery = 0;     ///< Reclamate calls: every n-th one shows a panel; 0 never.
    float animationDuration = 0;  ///< Seconds a showing lasts.
    // Invoked when a showing begins.
    Engine::Event<> onReclamateStart;

    void Reclamate();
    // Ends a showing at once (a tap on the panel); nothing while none shows.
    void Dismiss();
    void OnFrame() override;

    bool IsShowing() const { return _active; }
    // The entry being shown, or null.
    Engine::GameObject* CurrentReclamation() const { return _active ? _currentReclamation.Get() : nullptr; }

private:
    void Hide();

    int _currentReclamationCount = 0;
    Engine::Ref<Engine::GameObject> _currentReclamation;
    float _time = 0;
    bool _active = false;
    bool _reportedEmptyList = false;
};

}  // namespace UI
