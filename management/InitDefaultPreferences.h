#pragma once

#include "engine/scene/Component.h"

namespace Management {

// Writes the first-launch defaults when its object is created: belongs in the first scene loaded.
class InitDefaultPreferences : public Engine::Component {
public:
    void OnCreate() override;
};

}  // namespace Management
