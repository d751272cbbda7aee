#pragma once

#include "engine/ui/PointerHandlers.h"

namespace Engine {

class GameObject;

// Delivers pointer callbacks to the enabled handler components of one object (hit testing, which
// decides the object, is the EventSystem's). Each returns true when some component handled it.
class PointerEvents {
public:
    static bool SendClick(GameObject& target, const PointerEventData& data);
    static bool SendBeginDrag(GameObject& target, const PointerEventData& data);
    static bool SendDrag(GameObject& target, const PointerEventData& data);
    static bool SendEndDrag(GameObject& target, const PointerEventData& data);
};

}  // namespace Engine
