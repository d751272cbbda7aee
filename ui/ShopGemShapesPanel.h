#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Animator.h"
#include "models/GemShapesModel.h"
#include "ui/ShopGemShapeItem.h"

namespace UI {

// The shop's page of gem shapes: one item view per catalogue entry, in catalogue order, built when
// the page is first shown.
class ShopGemShapesPanel : public Engine::Component {
public:
    std::shared_ptr<Models::GemShapesModel> gemShapes;
    Engine::Ref<Engine::GameObject> panel;               ///< Parent of the item views.
    std::shared_ptr<const Engine::Prefab> itemTemplate;  ///< Must carry a ShopGemShapeItem on its root.
    Engine::Ref<Engine::Animator> animator;

    void OnStart() override;
    // Plays the page's closing animation.
    void FadeOut();

    // The item views, in catalogue order.
    const std::vector<Engine::Ref<ShopGemShapeItem>>& Items() const { return _items; }

private:
    std::vector<Engine::Ref<ShopGemShapeItem>> _items;
};

}  // namespace UI
