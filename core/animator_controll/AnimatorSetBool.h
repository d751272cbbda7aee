#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Animator.h"

namespace Core::AnimatorControll {

// Sets one boolean parameter of an animator from a hook.
class AnimatorSetBool : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> animator;
    std::string boolName;

    void SetBool(bool value) { animator->SetBool(boolName, value); }
};

}  // namespace Core::AnimatorControll
