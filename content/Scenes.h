#pragma once

#include <string>

#include "engine/scene/SceneRegistry.h"

namespace Content {

// The scene the game starts in when no --scene is given.
inline constexpr const char* kStartScene = "Start";

// Registers every authored scene by name.
void RegisterScenes(Engine::SceneRegistry& scenes);

}  // namespace Content
