/*
 * Instantiates a model under a placeholder, puts it on the UI layer, tilts it, gives it a front
 * and a back material, and returns the object with its renderer so that callers can keep both.
 */
#include "ui/ShopItemPreview.h"

#include "engine/math/Vector3.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"

namespace UI {

ShopItemPreview::Instance ShopItemPreview::Create(Engine::GameObject& placeholder,
                                                  const Engine::Prefab& model,
                                                  std::shared_ptr<const Engine::Material> front,
                                                  std::shared_ptr<const Engine::Material> back) {
    Engine::GameObject& instance = placeholder.world().Instantiate(model, &placeholder.transform());
    instance.layer = Engine::Layers::NameToLayer("UI");
    instance.transform().Rotate(Engine::Vector3(-110, 0, 0), Engine::Space::Self);
    // The shop may sit in an inactive panel while it is built.
    Engine::MeshRenderer* renderer = instance.GetComponentInChildren<Engine::MeshRenderer>(true);
    // A model without a renderer gets one here, so the reference returned below has an object to
    // refer to.
    if (renderer == nullptr) {
        renderer = &instance.AddComponent<Engine::MeshRenderer>();
    }
    // The order matters: the front material takes slot 0 and the back material slot 1.
    renderer->materials = {std::move(front), std::move(back)};
    return {instance, *renderer};
}

}  // namespace UI
