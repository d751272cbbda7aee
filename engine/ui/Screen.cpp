#include "engine/ui/Screen.h"

namespace Engine {

namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
}  // namespace

int Screen::width() {
    return g_width;
}

int Screen::height() {
    return g_height;
}

bool Screen::SetResolution(int width, int height) {
    if (width < 1 || height < 1) {
        return false;
    }
    g_width = width;
    g_height = height;
    return true;
}

}  // namespace Engine
