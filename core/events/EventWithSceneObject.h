#pragma once

#include "engine/scene/Event.h"
#include "engine/scene/GameObject.h"

namespace Core::Events {

// An event hook whose listeners receive one scene object (a freshly created stone or gem).
class EventWithSceneObject : public Engine::Event<Engine::GameObject*> {};

}  // namespace Core::Events
