#include "ui/SaveNotice.h"

#include "engine/platform/Platform.h"
#include "engine/scene/Time.h"

namespace UI {

void SaveNotice::OnFrame() {
    const Engine::SaveStatus& saves = Engine::Platform::Saves();
    if (saves.NoticeId() != _shownId && !saves.Notice().empty()) {
        _shownId = saves.NoticeId();
        text->text = saves.Notice();
        panel->SetActive(true);
        _showing = true;
        _time = 0;
        return;
    }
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
