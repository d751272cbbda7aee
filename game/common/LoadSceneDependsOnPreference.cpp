/*
 * Picks one of two scenes from a stored flag and can rewrite that flag in the same call.
 */
#include "game/common/LoadSceneDependsOnPreference.h"

#include "engine/platform/Platform.h"
#include "engine/scene/World.h"

namespace Game::Common {

void LoadSceneDependsOnPreference::LoadScene() {
    Engine::PreferenceStore& store = Engine::Platform::Preferences();
    // Read before the rewrite, so the branch follows the old value; a missing key counts as false.
    const bool flag = store.GetInt(prefsName, 0) == 1;
    if (rewritePrefs) {
        store.SetInt(prefsName, rewriteValue ? 1 : 0);
    }
    if (flag) {
        loadSceneOnTrueEvent.Invoke();
        world().LoadScene(loadSceneOnTrue);
    } else {
        loadSceneOnFalseEvent.Invoke();
        world().LoadScene(loadSceneOnFalse);
    }
}

}  // namespace Game::Common
