/*
 * Both contact callbacks end in Spawn, differing only in the z they pass; it filters the
 * collision, then creates one instance per contact point under the instance folder.
 */
#include "game/fx/SparksSpawner.h"

#include "engine/scene/Collision.h"
#include "engine/scene/World.h"

namespace Game::FX {

void SparksSpawner::Spawn(const Engine::Collision& collision, float z) {
    if (!spawnEnabled || collision.gameObject == nullptr || !collision.gameObject->CompareTag(collisionTag)) {
        return;
    }
    // Tested after the filter, so contacts with other objects never raise this error.
    if (!sparkTemplate) {
        throw Engine::MissingReferenceError("no spark template");
    }
    Engine::Transform& folder = instanceFolder->transform();
    for (const Engine::ContactPoint& contact : collision.contacts) {
        world().Instantiate(*sparkTemplate,
                            Engine::Vector3(contact.point.x, contact.point.y + sparksYOffset, z),
                            Engine::Quaternion::Identity, &folder);
    }
}

}  // namespace Game::FX
