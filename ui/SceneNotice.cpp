#include "ui/SceneNotice.h"

#include <utility>

#include "engine/platform/Log.h"
#include "engine/scene/Time.h"

namespace UI {

std::string SceneNotice::ExchangePending(std::string message) {
    std::swap(Posted(), message);
    return message;
}

std::string& SceneNotice::Posted() {
    static std::string posted;
    return posted;
}

void SceneNotice::Post(std::string message) {
    Engine::Log::Warning(message);
    Posted() = std::move(message);
}

void SceneNotice::OnStart() {
    std::string& posted = Posted();
    _showing = !posted.empty();
    if (_showing) {
        text->text = std::exchange(posted, {});
        _time = 0;
    }
    panel->SetActive(_showing);
}

void SceneNotice::OnFrame() {
    if (!_showing) {
        return;
    }
    _time += Engine::Time::deltaTime();
    // Negated, so that a duration that is not a number ends the showing instead of never ending it.
    if (!(_time < showSeconds)) {
        _showing = false;
        panel->SetActive(false);
    }
}

}  // namespace UI
