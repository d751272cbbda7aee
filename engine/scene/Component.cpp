/*
 * Forwards a component's accessors and routine calls to its object and that object's world, so
 * they work only once GameObject::Attach has set _gameObject, not in a constructor.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Engine {

Transform& Component::transform() const {
    return _gameObject->transform();
}

World& Component::world() const {
    return _gameObject->world();
}

// A component awaiting destruction counts as inactive even while enabled is still true.
bool Component::isActiveAndEnabled() const {
    return enabled && !_destroyPending && _gameObject->activeInHierarchy();
}

RoutineId Component::StartRoutine(float seconds, std::function<void()> then) {
    return world().Routines().Start(*this, seconds, std::move(then));
}

void Component::StopRoutine(RoutineId id) {
    world().Routines().Stop(id);
}

void Component::StopAllRoutines() {
    world().Routines().StopAll(*this);
}

}  // namespace Engine
