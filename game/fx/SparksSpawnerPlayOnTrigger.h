/*
 * Begin and stay contacts both lead to Play and the end of a contact leads to Stop, with Matches
 * as the filter they share.
 */
#pragma once

#include <string>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Collision.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace Game::FX {

// Plays a particle effect while in contact with an object tagged collisionTag.
class SparksSpawnerPlayOnTrigger : public Engine::Component {
public:
    // Read through Matches, so it gates Stop as well as Play.
    bool spawnEnabled = true;
    Engine::Ref<Engine::ParticleSystem> sparkParticleSystem;
    std::string collisionTag;

    void OnContactBegin(const Engine::Collision& collision) override { Play(collision); }
    // Play is requested again on every stay callback; no record is kept here of whether the effect
    // is running.
    void OnContactStay(const Engine::Collision& collision) override { Play(collision); }
    void OnContactEnd(const Engine::Collision& collision) override {
        if (Matches(collision)) {
            sparkParticleSystem->Stop();
        }
    }

private:
    bool Matches(const Engine::Collision& collision) const {
        // The null test must stay ahead of CompareTag, which is called through that pointer.
        return spawnEnabled && collision.gameObject != nullptr &&
               collision.gameObject->CompareTag(collisionTag);
    }
    void Play(const Engine::Collision& collision) {
        if (Matches(collision)) {
            sparkParticleSystem->Play();
        }
    }
};

}  // namespace Game::FX
