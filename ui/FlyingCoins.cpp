/*
 * Runs a burst of coins from one shared clock. Begin creates any missing coins, hides them all and
 * rewinds the clock; each frame then derives every coin's place from that clock alone, so no coin
 * keeps state of its own. Landings are counted afresh per frame and drive the two events.
 */
#include "ui/FlyingCoins.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"

namespace UI {

float FlyingCoins::Duration() const {
    // With the defaults, 0.6 + 0.07 * 7 gives 1.09 seconds; startDelay is not included.
    return flightTime + interval * static_cast<float>(std::max(count - 1, 0));
}

void FlyingCoins::Aim() {
    auto* layout = gameObject().GetComponent<Engine::RectTransform>();
    const Engine::Vector2 origin = layout != nullptr ? layout->CanvasRect().Position() : Engine::Vector2();
    // Subtracting the layout's own corner turns canvas positions into offsets from it, which is
    // what coins anchored at (0, 0) need.
    _start = from->CanvasRect().Center() + launchOffset - origin;
    _end = to->CanvasRect().Center() - origin;
}

void FlyingCoins::Begin() {
    Aim();
    // Coins from an earlier Begin are reused, so a changed coinColor reaches only coins created
    // afterwards.
    for (int i = static_cast<int>(_coins.size()); i < count; ++i) {
        Engine::RectTransform& coin = Engine::RectTransform::Create(world(), "Flying Coin", &transform());
        coin.anchorMin = Engine::Vector2(0, 0);
        coin.anchorMax = Engine::Vector2(0, 0);
        coin.sizeDelta = Engine::Vector2(coinSize, coinSize);
        coin.raycastTarget = false;
        auto& image = coin.gameObject().AddComponent<Engine::Image>();
        image.shape = Engine::ImageShape::Circle;
        image.color = coinColor;
        image.bottomTint = Engine::Color(0.85f, 0.6f, 0.3f, 1);
        _coins.emplace_back(&coin);
    }
    for (auto& coin : _coins) {
        coin->gameObject().SetActive(false);
    }
    _time = -startDelay;
    _landed = 0;
    _running = true;
}

void FlyingCoins::OnFrame() {
    if (!_running) {
        return;
    }
    _time += Engine::Time::deltaTime();
    // The ends as laid out now: the screen may have turned or the panel slid in since Begin.
    Aim();
    int landed = 0;
    for (int i = 0; i < count && i < static_cast<int>(_coins.size()); ++i) {
        Engine::RectTransform& coin = *_coins[static_cast<std::size_t>(i)];
        // The coin's own progress: at 0.44 seconds coin 2 has flown 0.3 of its 0.6 seconds, so t
        // is 0.5.
        const float t = (_time - interval * static_cast<float>(i)) / flightTime;
        if (t >= 1) {
            ++landed;
            coin.gameObject().SetActive(false);
            continue;
        }
        coin.gameObject().SetActive(t > 0);
        if (t <= 0) {
            continue;
        }
        // Eased in, arcing out to the side and up, shrinking a little towards the pill.
        const float e = t * t * (3 - 2 * t);
        const Engine::Vector2 line = _start + (_end - _start) * e;
        // Zero at both ends and 1 halfway, so the bow never shifts the launch or landing point.
        const float arc = 4 * t * (1 - t);
        coin.anchoredPosition = line + Engine::Vector2(-arcWidth * arc, 120 * arc);
        const float size = coinSize * (1.0f - 0.35f * e);
        coin.sizeDelta = Engine::Vector2(size, size);
    }
    if (landed > 0 && _landed == 0) {
        _landed = landed;
        onFirstLanding.Invoke();
    }
    _landed = std::max(_landed, landed);
    // A count of 0 ends here on the first frame, with onLastLanding alone.
    if (_landed >= count) {
        _running = false;
        onLastLanding.Invoke();
    }
}

}  // namespace UI
