/*
 * Hands sceneName to the world, which carries out the change.
 */
#include "core/scene/LoadScene.h"

#include "engine/scene/World.h"

namespace Core {

void LoadScene::Load() {
    world().LoadScene(sceneName);
}

}  // namespace Core
