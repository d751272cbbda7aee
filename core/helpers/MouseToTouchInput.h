#pragma once

#include <string_view>
#include <vector>

#include "engine/input/Touch.h"

namespace Core::Helpers {

// The one place controls read touches from. With touch support it passes the platform's touches
// through; without it, it offers the single touch that SimulateTouchWithMouse makes from the mouse.
class MouseToTouchInput {
public:
    static int touchCount();
    // Without touch support the index is ignored; callers check touchCount first (with no touch
    // present this throws std::out_of_range).
    static Engine::Touch GetTouch(int index);
    static std::vector<Engine::Touch> touches();

    static bool GetButton(std::string_view buttonName);
    static bool GetButtonDown(std::string_view buttonName);
    static bool GetButtonUp(std::string_view buttonName);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

private:
    static bool touchSupported();
};

}  // namespace Core::Helpers
