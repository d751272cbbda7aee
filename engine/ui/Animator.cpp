/*
 * Keeps named boolean parameters and reports real changes only: an unset name reads as false, so
 * first setting it to false stores it without an event.
 */
#include "engine/ui/Animator.h"

namespace Engine {

void Animator::SetBool(std::string_view name, bool value) {
    auto it = _bools.find(name);
    if (it == _bools.end()) {
        it = _bools.emplace(std::string(name), false).first;
    }
    if (it->second == value) {
        return;
    }
    it->second = value;
    onParameterChanged.Invoke(it->first, value);
}

bool Animator::GetBool(std::string_view name) const {
    const auto it = _bools.find(name);
    return it != _bools.end() && it->second;
}

}  // namespace Engine
