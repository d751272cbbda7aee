#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace Game::Common {

// Chooses the next scene by a boolean stored in the preference store (1 is true, anything else false),
// and can rewrite that flag on the way.
class LoadSceneDependsOnPreference : public Engine::Component {
public:
    std::string prefsName;
    bool rewritePrefs = false;
    bool rewriteValue = false;
    std::string loadSceneOnTrue;
    std::string loadSceneOnFalse;
    Engine::Event<> loadSceneOnTrueEvent;
    Engine::Event<> loadSceneOnFalseEvent;

    // Reads the flag, stores rewriteValue when rewritePrefs, then invokes the hook of the flag read and
    // loads its scene at the end of the frame. An unknown scene name is logged and the scene stays.
    void LoadScene();
};

}  // namespace Game::Common
