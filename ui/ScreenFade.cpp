/*
 * Lowers the cover's opacity from elapsed time and switches its own object off at the end.
 */
#include "ui/ScreenFade.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace UI {

void ScreenFade::OnFrame() {
    _time += Engine::Time::deltaTime();
    // A duration of 0 or less finishes on the first frame. Halfway, left is 0.5 and the alpha
    // 0.25.
    const float left = duration > 0 ? 1.0f - _time / duration : 0.0f;
    if (left <= 0 || !cover) {
        gameObject().SetActive(false);
        return;
    }
    // Eases out: most of the change early, a soft end.
    cover->color.a = left * left;
}

bool ScreenFade::AnyFading() {
    const Engine::World* world = Engine::World::Current();
    const Engine::GameObject* fade = world != nullptr ? world->Find(kName) : nullptr;
    return fade != nullptr && fade->GetComponent<ScreenFade>() != nullptr;
}

}  // namespace UI
