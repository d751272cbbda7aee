#include "content/StartScene.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/action_chain/OnSceneLoad.h"
#include "management/InitDefaultPreferences.h"

namespace Content {

void BuildStartScene(Engine::World& world) {
    world.CreateObject("Default Preferences").AddComponent<Management::InitDefaultPreferences>();

    auto& next = world.CreateObject("Scene Chooser").AddComponent<Game::ActionChain::OnSceneLoad>();
    next.delay = 0;
    next.next.AddListener(next, [] { Engine::SceneManager::LoadScene("Demo"); });
}

}  // namespace Content
