/*
 * Passes button clicks on as a single pending request and times the message pill with a countdown
 * that Tell starts and each frame lowers.
 */
#include "ui/ReplayButtons.h"

#include <utility>

#include "engine/scene/Time.h"

namespace UI {

void ReplayButtons::OnStart() {
    // A message told before the first enable stays visible.
    if (messagePanel && _shown <= 0) {
        messagePanel->SetActive(false);
    }
}

void ReplayButtons::OnFrame() {
    if (_shown <= 0) {
        return;
    }
    _shown -= Engine::Time::deltaTime();
    if (_shown <= 0 && messagePanel) {
        messagePanel->SetActive(false);
    }
}

void ReplayButtons::Offer(bool watch, bool share) {
    // Acts only on a difference, so repeated identical offers do nothing.
    if (watchButton && watchButton->activeSelf() != watch) {
        watchButton->SetActive(watch);
    }
    if (shareButton && shareButton->activeSelf() != share) {
        shareButton->SetActive(share);
    }
}

ReplayButtons::Request ReplayButtons::TakeRequest() {
    // Reading clears the request; of several clicks, the last one counts.
    return std::exchange(_request, Request::None);
}

void ReplayButtons::Tell(std::string message) {
    if (messageText) {
        messageText->text = std::move(message);
    }
    if (messagePanel) {
        messagePanel->SetActive(true);
    }
    _shown = messageSeconds;
}

}  // namespace UI
