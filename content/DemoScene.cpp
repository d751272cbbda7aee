/*
 * Builds a camera, a hidden confetti object and a chain object whose three steps are wired through
 * their `next` events. OnSceneLoad's event begins the Delay, and the Delay's begins Fireworks,
 * which holds a pointer to the confetti. Log listeners on the same events report each step's
 * finish.
 */
#include "content/DemoScene.h"

#include "content/Effects.h"

#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/action_chain/Delay.h"
#include "game/action_chain/Fireworks.h"
#include "game/action_chain/OnSceneLoad.h"

namespace Content {

namespace {
// Logs once the object it sits on is created, that is when the object is first shown.
class AnnounceOnCreate : public Engine::Component {
public:
    void OnCreate() override {
        Engine::Log::Info(Engine::Log::Format("demo: {0} shown at {1} s", gameObject().name,
                                              Engine::Time::timeSinceLevelLoad()));
    }
};

// The lambda keeps the bare pointer, so `what` must outlive the listener; the callers pass string
// literals, which do.
void LogStep(Core::Events::ActionChain& step, const char* what) {
    step.next.AddListener(step, [what] {
        Engine::Log::Info(
            Engine::Log::Format("demo: {0} finished at {1} s", what, Engine::Time::timeSinceLevelLoad()));
    });
}
}  // namespace

void BuildDemoScene(Engine::World& world) {
    // The orders screen's camera: the background gradient, and the confetti falling through the view.
    Engine::GameObject& camera = world.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    camera.transform().SetPosition({0, 0, -5});
    camera.AddComponent<Engine::Camera>();

    Engine::GameObject& confetti = Effects::Confetti(world);
    // Effects::Confetti returns its object already inactive, so the announcement waits for the
    // chain to show it.
    confetti.AddComponent<AnnounceOnCreate>();

    Engine::GameObject& chain = world.CreateObject("Intro Chain");
    auto& onLoad = chain.AddComponent<Game::ActionChain::OnSceneLoad>();
    onLoad.delay = 1.0f;
    auto& pause = chain.AddComponent<Game::ActionChain::Delay>();
    // Added to the 1 s before it, this puts the confetti about 1.5 s after the scene starts.
    pause.delay = 0.5f;
    auto& fireworks = chain.AddComponent<Game::ActionChain::Fireworks>();
    fireworks.confeti = &confetti;

    LogStep(onLoad, "OnSceneLoad");
    onLoad.next.AddListener(&pause, &Game::ActionChain::Delay::Begin);
    LogStep(pause, "Delay");
    pause.next.AddListener(&fireworks, &Game::ActionChain::Fireworks::Begin);
    LogStep(fireworks, "Fireworks");
}

}  // namespace Content
