#include "engine/scene/Scheduler.h"

#include <cmath>

#include "engine/scene/Clock.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Engine {

RoutineId Scheduler::Start(Component& owner, float seconds, std::function<void()> then) {
    const double wait = std::isfinite(seconds) && seconds > 0 ? static_cast<double>(seconds) : 0.0;
    const RoutineId id = _nextId++;
    _routines.push_back(Routine{id, &owner, owner.LifeToken(), _clock.TimeExact() + wait, std::move(then)});
    return id;
}

void Scheduler::Stop(RoutineId id) {
    for (auto& r : _routines) {
        if (r.id == id) {
            r.done = true;
        }
    }
}

void Scheduler::StopAll(const Component& owner) {
    for (auto& r : _routines) {
        if (r.owner == &owner) {
            r.done = true;
        }
    }
}

void Scheduler::ResumeDue(const std::function<void(Component&, const std::function<void()>&)>& run) {
    // Waits are given in float seconds: allow for their rounding, so a wait of 0.1 s started at a frame
    // boundary ends exactly 6 frames of 1/60 s later.
    constexpr double kTolerance = 1e-6;
    const double now = _clock.TimeExact() + kTolerance;
    const std::size_t count = _routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_routines[i].done || _routines[i].resumeAt > now) {
            continue;
        }
        _routines[i].done = true;
        if (_routines[i].ownerLife.expired()) {
            continue;
        }
        Component& owner = *_routines[i].owner;
        if (!owner.gameObject().activeInHierarchy() || owner.gameObject().IsDestroyPending()) {
            continue;
        }
        // Move the callback out: it may start routines and so reallocate the list.
        const std::function<void()> then = std::move(_routines[i].then);
        run(owner, then);
    }
    std::erase_if(_routines, [](const Routine& r) { return r.done || r.ownerLife.expired(); });
}

}  // namespace Engine
