#pragma once

#include <limits>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Collision.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Game::FX {

// Plays a looping sound while its object is in contact with an object tagged collisionTag, and follows
// the object's vertical speed: level and pitch rise from restLevel and lowPitch when it stands still to 1
// and highPitch at fullSpeed (the speed averaged over speedSmoothing). The sound fades in from silence at
// the first contact (after startSilence) and, once `releaseDelay` seconds of game time pass without one (the
// short gaps between a knife's cuts do not chop it), fades out and stops only once silent; each fade takes
// fadeSeconds, so neither end clicks.
class GrindSound : public Engine::Component {
public:
    Engine::Ref<Engine::AudioSource> grindSource;
    std::string collisionTag;
    float releaseDelay = 0.15f;  ///< Seconds.
    float fadeSeconds = 0.03f;   ///< From silence to the speed's level, or back.
    // Seconds the loop plays silent before it fades in: a device takes a new sound up at its next mix
    // update (OpenAL Soft's are about 20 ms apart), at whatever level it has then, without a fade.
    float startSilence = 0.03f;
    float fullSpeed = 2;           ///< Metres per second.
    float speedSmoothing = 0.05f;  ///< Seconds over which the speed is averaged.
    float restLevel = 0.4f;
    float lowPitch = 0.85f;
    float highPitch = 1.3f;

    void OnContactBegin(const Engine::Collision& collision) override { Touch(collision); }
    void OnContactStay(const Engine::Collision& collision) override { Touch(collision); }
    void OnFrame() override;

    // From the first contact until the sound has faded out and stopped.
    bool Grinding() const { return _grinding; }
    float Level() const { return _level; }
    float Speed() const { return _speed; }

private:
    void Touch(const Engine::Collision& collision);

    bool _grinding = false;
    bool _startPending = false;  ///< Played in this frame's contacts: silent from this frame on.
    float _started = 0;          ///< Frame time of the Play.
    bool _silent = false;        ///< Faded out to silence last frame: stops now.
    float _fade = 0;             ///< 0 silent, 1 at the speed's level.
    float _level = 0;            ///< The volume set: the fade times the speed's level.
    float _speed = 0;
    float _lastContact = -std::numeric_limits<float>::infinity();
    Engine::Vector3 _lastPosition;
    bool _positionKnown = false;
};

}  // namespace Game::FX
