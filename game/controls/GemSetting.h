#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/math/Quaternion.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "ui/ShootMeter.h"

namespace Game::Controls {

// The jewelry step's press: Set reads where the meter's pointer stands, then lowers the gem into its
// setting with an ease-out over `duration` seconds. On arrival the clink sounds and the result shows:
// "Perfect setting!" with the glint and its sparkle when the pointer was within `targetDegrees` of the
// middle, otherwise "Set". The result is only acknowledged: nothing is scored or paid. On the way down the
// jewelry's turn about the vertical is undone and the gem's with it, so the gem meets its seat square.
class GemSetting : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> gemPlaceholder;
    Engine::Ref<Engine::GameObject> jewelryPlaceholder;  ///< Optional; turned only about the vertical.
    Engine::Ref<UI::ShootMeter> shootMeter;
    float meterAngle = 60;     ///< The meter's largest deflection, degrees.
    float targetDegrees = 12;  ///< Half the green target's width, degrees.
    float distance = 1;        ///< How far the gem goes down, metres.
    float duration = 0.4f;     ///< Seconds.
    Engine::Ref<Engine::Text> resultText;
    Engine::Ref<Engine::AudioSource> clink;
    Engine::Ref<Engine::AudioSource> glint;
    Engine::Ref<Engine::ParticleSystem> sparkle;
    Engine::Event<> onSet;  ///< The gem has arrived in its setting.

    // Once: later calls are ignored.
    void Set();
    void OnFrame() override;

    bool IsPerfect() const { return _perfect; }
    bool HasArrived() const { return _arrived; }

private:
    bool _started = false;
    bool _arrived = false;
    bool _perfect = false;
    float _time = 0;
    float _startHeight = 0;
    Engine::Quaternion _gemStart = Engine::Quaternion::Identity;
    Engine::Quaternion _jewelryStart = Engine::Quaternion::Identity;
};

}  // namespace Game::Controls
