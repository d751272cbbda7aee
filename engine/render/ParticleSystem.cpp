#include "engine/render/ParticleSystem.h"

#include <vector>

#include "engine/scene/GameObject.h"

namespace Engine {

void ParticleSystem::Stop(bool withChildren) {
    StopSelf();
    if (!withChildren) {
        return;
    }
    std::vector<Transform*> pending(transform().children().begin(), transform().children().end());
    while (!pending.empty()) {
        Transform* next = pending.back();
        pending.pop_back();
        for (ParticleSystem* system : next->gameObject().GetComponents<ParticleSystem>()) {
            system->StopSelf();
        }
        pending.insert(pending.end(), next->children().begin(), next->children().end());
    }
}

}  // namespace Engine
