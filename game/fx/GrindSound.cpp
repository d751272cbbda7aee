/*
 * Each matching contact refreshes a timestamp in Touch, and OnFrame compares it with the clock to
 * decide when to silence the source.
 */
#include "game/fx/GrindSound.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace Game::FX {

void GrindSound::OnFrame() {
    if (_grinding && Engine::Time::time() - _lastContact > releaseDelay) {
        _grinding = false;
        grindSource->Stop();
    }
}

void GrindSound::Touch(const Engine::Collision& collision) {
    if (collision.gameObject == nullptr || !collision.gameObject->CompareTag(collisionTag)) {
        return;
    }
    _lastContact = Engine::Time::time();
    // Play is called only on the change to grinding, so repeated contacts do not start the sound
    // again.
    if (!_grinding) {
        _grinding = true;
        grindSource->Play();
    }
}

}  // namespace Game::FX
