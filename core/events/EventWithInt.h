#pragma once

#include "engine/scene/Event.h"

namespace Core::Events {

// An event hook whose listeners receive one integer (a face index, a face count).
class EventWithInt : public Engine::Event<int> {};

}  // namespace Core::Events
