/*
 * Builds the ui state on demand: a context's UiState on the first Current() call, and its font
 * atlas on the first Fonts() call.
 */
#include "engine/ui/UiState.h"

#include "engine/platform/EngineContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/Screen.h"

namespace Engine {

UiState::UiState() : screenWidth(Screen::kDefaultWidth), screenHeight(Screen::kDefaultHeight) {}

// Defaulted here, where FontAtlas is complete, as unique_ptr needs to delete it.
UiState::~UiState() = default;

FontAtlas& UiState::Fonts() {
    if (!_fonts) {
        _fonts = std::make_unique<FontAtlas>();
    }
    return *_fonts;
}

UiState& UiState::Current() {
    return EngineContext::Current().ui.GetOrCreate();
}

}  // namespace Engine
