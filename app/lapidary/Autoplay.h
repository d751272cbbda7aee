#pragma once

#include <cstdint>
#include <ostream>

#include "engine/app/Application.h"
#include "engine/math/Vector2.h"

// Self-play: plays orders as a finger would. It looks at the scene (where the knife is on the screen,
// whether it has reached the green zone, whether the level is scored) and acts only through the input
// state. Without an open order it accepts one from the order factory, declining those that cannot be
// accepted, then loads the level. After each scored order it prints one JSON line on `out`.
class Autoplay {
public:
    Autoplay(Engine::Application& app, std::int64_t orders, std::ostream& out);

    // Call before every frame.
    void BeforeFrame();
    bool Done() const { return _scored >= _orders; }

private:
    enum class Stroke { Waiting, Dragging, Lifting };

    void StartNextOrder();
    void PlayLevel();
    void ReportScoredOrder();

    Engine::Application& _app;
    std::int64_t _orders;
    std::ostream& _out;
    std::int64_t _scored = 0;
    bool _inLevel = false;
    Stroke _stroke = Stroke::Waiting;
    Engine::Vector2 _finger;
    int _strokeFrames = 0;
    int _strokes = 0;
};
