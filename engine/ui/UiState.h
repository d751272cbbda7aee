#pragma once

#include <vector>

#include "engine/scene/Ref.h"

namespace Engine {

class Canvas;
class EventSystem;

// The ui layer's share of the engine state, held by the current EngineContext: the screen size and
// every canvas and event system whose OnCreate ran, of any world (a destroyed one reads as null and
// is dropped by the lookups).
class UiState {
public:
    // The current EngineContext's, made on first use.
    static UiState& Current();

    int screenWidth;
    int screenHeight;
    std::vector<Ref<Canvas>> canvases;
    std::vector<Ref<EventSystem>> eventSystems;

    UiState();
};

}  // namespace Engine
