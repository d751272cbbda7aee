#include "content/UnlockFlare.h"

#include <algorithm>

#include "content/PopIn.h"
#include "engine/scene/Time.h"

namespace Content {

namespace {
constexpr Engine::Color kFlare{1.0f, 0.86f, 0.4f, 1};
}  // namespace

void UnlockFlare::Play() {
    if (!_playing && well) {
        _wellColor = well->color;
    }
    _playing = true;
    _time = 0;
    Apply(0);
}

void UnlockFlare::OnFrame() {
    if (!_playing) {
        return;
    }
    _time += Engine::Time::deltaTime();
    const float t = duration > 0 ? std::clamp(_time / duration, 0.0f, 1.0f) : 1.0f;
    Apply(t);
    if (t >= 1) {
        _playing = false;
    }
}

void UnlockFlare::Apply(float t) {
    if (well) {
        // Up to the flare at once, then back over the rest.
        const float glow = 1 - t;
        const float mix = glow * glow;
        well->color = Engine::Color(_wellColor.r + (kFlare.r - _wellColor.r) * mix,
                                    _wellColor.g + (kFlare.g - _wellColor.g) * mix,
                                    _wellColor.b + (kFlare.b - _wellColor.b) * mix, _wellColor.a);
    }
    if (badge) {
        const float scale = PopIn::ScaleAt(t);
        badge->transform().SetLocalScale(Engine::Vector3(scale, scale, 1));
    }
}

}  // namespace Content
