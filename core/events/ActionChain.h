#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace Core::Events {

// One step of a level's fixed sequence. Begin runs the step's Init at once; then Iterate is polled once
// per physics step (a step begun from another's physics-step hook may get its first poll in that same
// step) until it returns false; the step then becomes finished and invokes `next` exactly once, inside
// that physics step. `next` never fires from inside Begin, and
// neither flag is ever cleared, so a step instance finishes at most once in its life.
class ActionChain : public Engine::Component {
public:
    // Listeners run when the step finishes; usually the following step's Begin.
    Engine::Event<> next;

    // Sets the step running and runs Init. Checks no state: a second call re-runs Init (and, for a
    // finished step, nothing else).
    void Begin();

    bool IsActive() const { return _active; }
    bool IsCompleted() const { return _completed; }

    void OnPhysicsStep() final;

protected:
    // True while the step is still working, false once it is done.
    virtual bool Iterate() = 0;
    virtual void Init() = 0;

private:
    bool _completed = false;
    bool _active = false;
};

}  // namespace Core::Events
