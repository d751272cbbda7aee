#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Static scene loading for game code, on the current world.
class SceneManager {
public:
    // Loads `name` at the end of the frame, replacing the current scene. An unknown name (or no world)
    // is logged and the current scene stays; returns false then.
    static bool LoadScene(std::string_view name);
    static std::string ActiveSceneName();
};

}  // namespace Engine
