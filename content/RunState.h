#pragma once

#include <memory>
#include <string>

#include "core/helpers/SimulateTouchWithMouse.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "management/OrderFactory.h"

namespace Content {

// The game's state that lives in the process rather than in an engine context: the order on offer and
// the order numbers drawn, the object kept across scenes, a notice not shown yet, the mouse's simulated
// touch. A second game in the same process (a replay watched in place) sets the first's aside, starts
// from the values a fresh process has, and puts the first's back when it is done.
class RunState {
public:
    // Sets the current values aside, leaving fresh ones.
    static RunState SetAside();
    RunState(RunState&&) = default;
    RunState& operator=(RunState&&) = default;
    ~RunState() = default;

    // Puts the values set aside back; the second game's are dropped.
    void PutBack();

private:
    RunState() = default;

    Management::OrderFactory::RunState _orders;
    Engine::Ref<Engine::GameObject> _persistent;
    std::string _notice;
    std::unique_ptr<Core::Helpers::SimulateTouchWithMouse> _touch;
};

}  // namespace Content
