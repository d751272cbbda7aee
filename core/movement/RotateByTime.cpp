/*
 * Turns the object by its per-axis rates scaled with the frame time, so the speed does not depend
 * on the frame rate.
 */
#include "core/movement/RotateByTime.h"

#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace Core::Movement {

void RotateByTime::OnFrame() {
    const float dt = Engine::Time::deltaTime();
    _rotation = Engine::Vector3(dt * rotateX, dt * rotateY, dt * rotateZ);
    transform().Rotate(_rotation, localSpace ? Engine::Space::Self : Engine::Space::World);
}

}  // namespace Core::Movement
