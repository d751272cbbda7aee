#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"

namespace Core {

// Keeps one live instance of a component across scenes.
class Singleton {
public:
    // With no live current instance: keeps thisInstance's object through scene loads and returns it.
    // Otherwise destroys thisInstance's object (when it is another object) and returns the current one.
    template <class T>
    static T* Instantiate(Engine::Ref<T> currentInstance, T* thisInstance) {
        T* current = currentInstance.Get();
        if (current == nullptr || current->gameObject().IsDestroyPending()) {
            thisInstance->world().DontDestroyOnLoad(thisInstance->gameObject());
            return thisInstance;
        }
        if (&current->gameObject() != &thisInstance->gameObject()) {
            thisInstance->world().Destroy(thisInstance->gameObject());
        }
        return current;
    }
};

}  // namespace Core
