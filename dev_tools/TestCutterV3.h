#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace Temporary {

// Development aid: crops `victim` on demand at the height of `knife`, keeping the part above it, capped.
class TestCutterV3 : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> victim;
    Engine::Ref<Engine::GameObject> knife;  ///< Its world position gives the cut height.

    // Called from outside the code (a control, a key of the slicer lab).
    void Cut();
};

}  // namespace Temporary
