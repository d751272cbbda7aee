#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class Clock;
class Component;

using RoutineId = std::uint64_t;

// Deferred routines: callbacks that run once after a wait measured in game time. Resumed by the world
// once per frame, after the frame hooks, in the order they were started. A routine started while
// routines are being resumed runs at the earliest in the next frame's pass.
class Scheduler {
public:
    explicit Scheduler(const Clock& clock) : _clock(clock) {}

    RoutineId Start(Component& owner, float seconds, std::function<void()> then);
    void Stop(RoutineId id);
    void StopAll(const Component& owner);
    void Clear() { _routines.clear(); }
    std::size_t PendingCount() const { return _routines.size(); }

    // Runs every routine whose wait has ended. `run` wraps each call (the world uses it to log failures).
    void ResumeDue(const std::function<void(Component&, const std::function<void()>&)>& run);

private:
    struct Routine {
        RoutineId id;
        Component* owner;
        std::weak_ptr<const void> ownerLife;
        double resumeAt;
        std::function<void()> then;
        bool done = false;
    };

    const Clock& _clock;
    std::vector<Routine> _routines;
    RoutineId _nextId = 1;
};

}  // namespace Engine
