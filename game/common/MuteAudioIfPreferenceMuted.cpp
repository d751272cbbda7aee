/*
 * Keeps audio sources in line with a sound switch, both at creation and on demand by walking the
 * whole object tree from the world's roots. Each component remembers in _muted whether the mute is
 * its own doing, and that decides whether it may lift it later.
 */
#include "game/common/MuteAudioIfPreferenceMuted.h"

#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace Game::Common {

namespace {
void ApplyBelow(Engine::GameObject& object) {
    for (auto* mute : object.GetComponents<MuteAudioIfPreferenceMuted>()) {
        mute->Apply();
    }
    for (Engine::Transform* child : object.transform().children()) {
        ApplyBelow(child->gameObject());
    }
}
}  // namespace

void MuteAudioIfPreferenceMuted::OnCreate() {
    Apply();
}

void MuteAudioIfPreferenceMuted::Apply() {
    const bool soundOn = _enabled();
    // Leaves before the source is looked up, so a missing source throws only when there is a mute
    // to set or lift.
    if (soundOn && !_muted) {
        return;
    }
    auto* source = gameObject().GetComponent<Engine::AudioSource>();
    if (source == nullptr) {
        throw std::logic_error("there is no audio source on this object");
    }
    // A source that is already muted is not claimed in _muted, so the early return above leaves it
    // muted when sound comes back on.
    if (!soundOn && !source->mute) {
        source->mute = true;
        _muted = true;
    } else if (soundOn) {
        source->mute = false;
        _muted = false;
    }
}

void MuteAudioIfPreferenceMuted::FollowSetting(Engine::World& world) {
    for (Engine::GameObject* root : world.RootObjects()) {
        ApplyBelow(*root);
    }
}

}  // namespace Game::Common
