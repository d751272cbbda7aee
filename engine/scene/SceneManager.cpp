/*
 * Forwards scene calls to the current world; without one, loading logs an error and returns false,
 * and the active scene name is empty.
 */
#include "engine/scene/SceneManager.h"

#include "engine/platform/Log.h"
#include "engine/scene/World.h"

namespace Engine {

bool SceneManager::LoadScene(std::string_view name) {
    World* world = World::Current();
    if (world == nullptr) {
        Log::Error(Log::Format("Cannot load scene \"{0}\": no world", name));
        return false;
    }
    return world->LoadScene(name);
}

std::string SceneManager::ActiveSceneName() {
    return World::Current() ? World::Current()->ActiveSceneName() : std::string();
}

}  // namespace Engine
