#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"

namespace Content {

// The moment a shop item is bought: its preview's well flares gold and fades back, and the "Owned"
// badge pops in, overshooting a little before it settles (`duration` seconds in all).
class UnlockFlare : public Engine::Component {
public:
    Engine::Ref<Engine::Image> well;
    Engine::Ref<Engine::GameObject> badge;
    float duration = 0.6f;

    void Play();
    void OnFrame() override;

    bool IsPlaying() const { return _playing; }

private:
    void Apply(float t);

    bool _playing = false;
    float _time = 0;
    Engine::Color _wellColor;
};

}  // namespace Content
