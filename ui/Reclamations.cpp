/*
 * Counts requests and turns every n-th one into a timed showing. One active flag ties it together:
 * it blocks further counting, lets the frame step run the timer, and is cleared by Hide, which
 * both the timeout and Dismiss use.
 */
#include "ui/Reclamations.h"

#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/Time.h"

namespace UI {

using Engine::Mathf;

void Reclamations::Reclamate() {
    if (_active) {
        return;
    }
    // Wraps instead of overflowing.
    _currentReclamationCount = static_cast<int>(static_cast<unsigned>(_currentReclamationCount) + 1u);
    // Zero is tested first, so it never becomes a divisor. With 3, calls 3, 6 and 9 get past this
    // point.
    if (reclamationEvery == 0 || Mathf::ModInt(_currentReclamationCount, reclamationEvery) != 0) {
        return;
    }
    // The call has already been counted, and the error is logged once per component, not at each
    // empty showing.
    if (reclamationList.empty()) {
        if (!_reportedEmptyList) {
            _reportedEmptyList = true;
            Engine::Log::Error("Reclamations on \"" + gameObject().name +
                               "\": the reclamation list is empty, nothing is shown");
        }
        return;
    }
    _time = 0;
    _active = true;
    const int count = static_cast<int>(reclamationList.size());
    _currentReclamation = reclamationList[static_cast<std::size_t>(Engine::Random::Shared().Range(0, count))];
    _currentReclamation->SetActive(true);
    reclamationPanel->SetActive(true);
    onReclamateStart.Invoke();
}

void Reclamations::OnFrame() {
    if (!_active) {
        return;
    }
    _time += Engine::Time::deltaTime();
    // Negated, so that a duration that is not a number ends the showing instead of never ending it.
    if (!(_time < animationDuration)) {
        Hide();
    }
}

void Reclamations::Dismiss() {
    if (_active) {
        Hide();
    }
}

void Reclamations::Hide() {
    _active = false;
    _time = 0;
    // The entry is checked because the reference may be null, while the panel is hidden
    // regardless.
    if (Engine::GameObject* shown = _currentReclamation.Get()) {
        shown->SetActive(false);
    }
    reclamationPanel->SetActive(false);
}

}  // namespace UI
