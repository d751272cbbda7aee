#include "content/Scenes.h"

#include "content/DemoScene.h"
#include "content/LevelScene.h"
#include "content/StartScene.h"

namespace Content {

void RegisterScenes(Engine::SceneRegistry& scenes) {
    scenes.Register("Start", BuildStartScene);
    scenes.Register("Demo", BuildDemoScene);
    scenes.Register("Level", BuildLevelScene);
}

}  // namespace Content
