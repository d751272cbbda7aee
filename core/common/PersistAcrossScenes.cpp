/*
 * Settles on creation which object stays: the first in a world is kept, and a later one is
 * destroyed.
 */
#include "core/common/PersistAcrossScenes.h"

#include "engine/scene/World.h"

namespace Core::Common {

void PersistAcrossScenes::OnCreate() {
    Engine::GameObject* current = currentInstance.Get();
    // A shared reference that is empty, pending destruction or from another world says nothing
    // about this one, so the world's own roots are searched before the new object claims the
    // place.
    if (current == nullptr || current->IsDestroyPending() || &current->world() != &world()) {
        current = SurvivorInThisWorld();
        currentInstance = current;
    }
    if (current == nullptr) {
        currentInstance = &gameObject();
        world().DontDestroyOnLoad(gameObject());
    } else if (current != &gameObject()) {
        world().Destroy(gameObject());
    }
}

Engine::GameObject* PersistAcrossScenes::SurvivorInThisWorld() const {
    // Kept objects are always scene roots.
    for (Engine::GameObject* root : world().RootObjects()) {
        if (root != &gameObject() && root->IsPersistent() && root->GetComponent<PersistAcrossScenes>()) {
            return root;
        }
    }
    return nullptr;
}

}  // namespace Core::Common
