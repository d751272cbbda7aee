#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace Core {

// Changes the scene by name when a hook calls Load.
class LoadScene : public Engine::Component {
public:
    std::string sceneName;

    // Replaces the current scene by sceneName at the end of the frame. An unknown name is logged and the
    // game stays in the current scene.
    void Load();
};

}  // namespace Core
