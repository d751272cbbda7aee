/*
 * Looks up the InputState through the current EngineContext on every call.
 */
#include "engine/input/Input.h"

#include "engine/platform/EngineContext.h"

namespace Engine {

InputState& Input::State() {
    return EngineContext::Current().input.GetOrCreate();
}

}  // namespace Engine
