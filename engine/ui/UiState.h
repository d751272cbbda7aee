#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Ref.h"

namespace Engine {

class Canvas;
class EventSystem;
class FontAtlas;

// The ui layer's share of the engine state, held by the current EngineContext: the screen size and
// every canvas and event system whose OnCreate ran, of any world (a destroyed one reads as null and
// is dropped by the lookups).
class UiState {
public:
    // The current EngineContext's, made on first use.
    static UiState& Current();

    int screenWidth;
    int screenHeight;
    float safeLeft = 0, safeTop = 0, safeRight = 0, safeBottom = 0;  ///< Pixels.
    std::vector<Ref<Canvas>> canvases;
    std::vector<Ref<EventSystem>> eventSystems;

    UiState();
    ~UiState();
    // The glyph cache the UI is drawn with, loaded on first use.
    FontAtlas& Fonts();

private:
    std::unique_ptr<FontAtlas> _fonts;
};

}  // namespace Engine
