#pragma once

#include <functional>

#include "engine/scene/Object.h"
#include "engine/scene/Scheduler.h"

namespace Engine {

class GameObject;
class Transform;
class World;
struct Collision;

// Game code attached to a scene object. The world calls the hooks below, always on the main thread,
// only while the component is enabled and its object is active in the hierarchy (OnCreate and
// OnDestroy excepted, see each). An exception escaping a hook is logged with the object's name and
// the hook, and the frame goes on.
//
// Order within one frame:
//   1. OnCreate    - once, when the object is first active after the component was added; for a scene
//                    or a template instance, after the whole hierarchy was built and its fields set.
//   2. OnStart     - once, before the component's first OnPhysicsStep or OnFrame.
//   3. per physics step (0.02 s of game time, zero or more per frame):
//        OnPhysicsStep, then the physics simulation, then OnContactBegin / OnContactStay /
//        OnContactEnd / OnTriggerEnter for the contacts of that step.
//   4. OnFrame     - once per frame.
//   5. deferred routines whose wait has ended.
//   6. end of frame: destroyed objects are removed (OnDestroy), then a requested scene is loaded.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    virtual void OnCreate() {}
    virtual void OnStart() {}
    virtual void OnPhysicsStep() {}
    virtual void OnFrame() {}
    virtual void OnContactBegin(const Collision&) {}
    // Every physics step while the contact lasts, after the step in which it began.
    virtual void OnContactStay(const Collision&) {}
    virtual void OnContactEnd(const Collision&) {}
    virtual void OnTriggerEnter(GameObject&) {}
    // Called when the component is removed, if OnCreate ran.
    virtual void OnDestroy() {}

    // A disabled component gets no hooks; enabling it later runs OnStart if it has not run yet.
    bool enabled = true;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    World& world() const;
    bool isActiveAndEnabled() const;

    // Starts a deferred routine: after `seconds` of game time (counted from the current clock reading),
    // `then` runs once in the routine pass of a frame. The routine is dropped when this component is
    // destroyed or its object is inactive when the wait ends.
    RoutineId StartRoutine(float seconds, std::function<void()> then);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

private:
    friend class GameObject;
    friend class World;

    GameObject* _gameObject = nullptr;
    bool _created = false;
    bool _started = false;
    bool _destroyPending = false;
};

}  // namespace Engine
