#pragma once

#include "engine/scene/Component.h"

namespace Management {

// Writes the first-launch defaults when its object is created, and at any launch the music switch from
// the sound switch when the music has none of its own: belongs in the first scene loaded.
class InitDefaultPreferences : public Engine::Component {
public:
    void OnCreate() override;

private:
    static void FillFirstLaunchDefaults();
};

}  // namespace Management
