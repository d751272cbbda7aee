#include "content/Scenes.h"

#include "content/DemoScene.h"

namespace Content {

void RegisterScenes(Engine::SceneRegistry& scenes) {
    scenes.Register("Demo", BuildDemoScene);
}

}  // namespace Content
