#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

namespace UI {

// Coins flying from one element to another, one after the other, for the eye only. The component's
// object lays them out: an element stretched over the canvas. Begin launches `count` coins from the
// centre of `from` (moved by launchOffset), each arcing to the centre of `to` in flightTime seconds,
// `interval` seconds apart; a coin disappears where it lands. The ends follow the two elements as they
// are laid out each frame.
class FlyingCoins : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> from;
    Engine::Ref<Engine::RectTransform> to;
    int count = 8;
    float flightTime = 0.6f;       ///< Seconds per coin.
    float interval = 0.07f;        ///< Seconds between launches.
    float coinSize = 72;           ///< Canvas units.
    float startDelay = 0;          ///< Seconds from Begin to the first launch.
    Engine::Vector2 launchOffset;  ///< Canvas units from the centre of `from` to where the coins start.
    float arcWidth = 140;          ///< Canvas units the flight bows out to the left, half-way.
    Engine::Color coinColor{1.0f, 0.8f, 0.3f, 1};
    Engine::Event<> onFirstLanding;
    Engine::Event<> onLastLanding;

    void Begin();
    void OnFrame() override;

    bool Flying() const { return _running; }
    // Seconds from the first launch to the last landing.
    float Duration() const;

private:
    void Aim();

    std::vector<Engine::Ref<Engine::RectTransform>> _coins;
    Engine::Vector2 _start;
    Engine::Vector2 _end;
    float _time = 0;  ///< Since the first launch; negative before it.
    bool _running = false;
    int _landed = 0;
};

}  // namespace UI
