/*
 * Reads and writes the screen size held in the current UiState; width and height are replaced
 * together or, for a refused size, not at all.
 */
#include "engine/ui/Screen.h"

#include "engine/ui/UiState.h"

namespace Engine {

int Screen::width() {
    return UiState::Current().screenWidth;
}

int Screen::height() {
    return UiState::Current().screenHeight;
}

bool Screen::SetResolution(int width, int height) {
    if (width < 1 || height < 1) {
        return false;
    }
    UiState& state = UiState::Current();
    state.screenWidth = width;
    state.screenHeight = height;
    return true;
}

}  // namespace Engine
