#pragma once

#include <limits>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Collision.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Game::FX {

// Plays a looping sound while in contact with an object tagged collisionTag: it starts at the first
// contact and stops once `releaseDelay` seconds of game time pass without one, so the short gaps between
// a knife's cuts do not chop it.
class GrindSound : public Engine::Component {
public:
    Engine::Ref<Engine::AudioSource> grindSource;
    std::string collisionTag;
    float releaseDelay = 0.15f;  ///< Seconds.

    void OnContactBegin(const Engine::Collision& collision) override { Touch(collision); }
    void OnContactStay(const Engine::Collision& collision) override { Touch(collision); }
    void OnFrame() override;

    bool Grinding() const { return _grinding; }

private:
    void Touch(const Engine::Collision& collision);

    bool _grinding = false;
    float _lastContact = -std::numeric_limits<float>::infinity();
};

}  // namespace Game::FX
