#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace Engine {

// Animation state driven by named boolean parameters. The clips themselves are presentation: whatever
// animates listens to onParameterChanged.
class Animator : public Component {
public:
    // Invoked with the parameter's name and new value whenever a value changes.
    Event<const std::string&, bool> onParameterChanged;

    void SetBool(std::string_view name, bool value);
    // False for a parameter never set.
    bool GetBool(std::string_view name) const;

private:
    std::map<std::string, bool, std::less<>> _bools;
};

}  // namespace Engine
