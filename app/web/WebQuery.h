#pragma once

#include <string>

#include "engine/math/Rect.h"
#include "engine/scene/World.h"

// The page's read-only view of the game for tests: where named UI elements and the knife are on the
// page, so that a test touches them like a player. It never moves anything.
class WebQuery {
public:
    // `request`: {"names": ["Accept Button", ...]}. `canvas`: the canvas on the page, CSS pixels from the
    // top left. Answers
    //   {"scene":S,"screen":{"width":W,"height":H},
    //    "elements":{NAME:{"x","y","width","height","active","interactable"[,"text"]} or null, ...},
    //    "knife":{"x","y","dragged","coolingDown","enteredGreenZone","strokesStopped","resting"} or null}
    // with rects and points in page CSS pixels (origin top left, as touch events take them); a bad
    // request gives {"error": message}.
    static std::string Answer(const Engine::World& world, const std::string& request,
                              const Engine::Rect& canvas);
};
