#pragma once

#include "engine/scene/Component.h"

namespace Core::Helpers {

// Development placeholder: has no fields and does nothing.
class DrawNormals : public Engine::Component {};

}  // namespace Core::Helpers
