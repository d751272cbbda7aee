/*
 * Drives a looping sound from contacts and vertical speed. Touch notes the time of each matching
 * contact and starts the loop at zero volume; OnFrame measures the speed, fades the level in or
 * out and stops the source.
 */
#include "game/fx/GrindSound.h"

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace Game::FX {

void GrindSound::OnFrame() {
    const float dt = Engine::Time::deltaTime();
    const Engine::Vector3 position = transform().position();
    if (_positionKnown && dt > 0) {
        const float speed = Engine::Mathf::Abs(position.y - _lastPosition.y) / dt;
        // With dt 0.01 and speedSmoothing 0.05, a fifth of the gap is closed per frame; the clamp
        // keeps a long frame from overshooting.
        _speed += (speed - _speed) * Engine::Mathf::Clamp01(dt / speedSmoothing);
    }
    _lastPosition = position;
    _positionKnown = true;
    if (!_grinding) {
        return;
    }
    if (_startPending) {
        _startPending = false;
        _started = Engine::Time::time();
    }
    if (Engine::Time::time() - _started < startSilence) {
        return;
    }
    const bool touching = Engine::Time::time() - _lastContact <= releaseDelay;
    // Stops one frame after the fade reached zero, so the zero volume is set before the source is
    // cut off.
    if (!touching && _silent) {
        _grinding = false;
        _silent = false;
        grindSource->Stop();
        return;
    }
    const float share = Engine::Mathf::Clamp01(_speed / fullSpeed);
    const float rate = fadeSeconds > 0 ? dt / fadeSeconds : 1;
    _fade = Engine::Mathf::MoveTowards(_fade, touching ? 1.0f : 0.0f, rate);
    _level = _fade * Engine::Mathf::Lerp(restLevel, 1, share);
    _silent = _fade <= 0;
    grindSource->SetVolume(_level);
    grindSource->SetPitch(Engine::Mathf::Lerp(lowPitch, highPitch, share));
}

void GrindSound::Touch(const Engine::Collision& collision) {
    if (collision.gameObject == nullptr || !collision.gameObject->CompareTag(collisionTag)) {
        return;
    }
    _lastContact = Engine::Time::time();
    // Cancels a pending stop; a loop that is fading out climbs again from its current level
    // without a restart.
    _silent = false;
    if (!_grinding) {
        _grinding = true;
        _startPending = true;
        _fade = 0;
        _level = 0;
        grindSource->SetVolume(0);
        grindSource->Play();
    }
}

}  // namespace Game::FX
