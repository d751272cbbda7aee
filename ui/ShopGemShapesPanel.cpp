/*
 * Builds the page of gem shapes at start by loading the catalogue and instantiating the template
 * under the panel for each entry.
 */
#include "ui/ShopGemShapesPanel.h"

#include <stdexcept>

#include "engine/scene/World.h"

namespace UI {

void ShopGemShapesPanel::OnStart() {
    if (!itemTemplate) {
        throw std::logic_error("the item template is not set");
    }
    gemShapes->Load();
    // Held: an item's hooks may reload the catalogue while the views are built.
    const auto entries = gemShapes->SharedList();
    for (const auto& shape : *entries) {
        Engine::GameObject& view = world().Instantiate(*itemTemplate, &panel->transform());
        auto* item = view.GetComponent<ShopGemShapeItem>();
        if (item == nullptr) {
            throw std::logic_error("item template \"" + itemTemplate->name + "\" has no ShopGemShapeItem");
        }
        // Recorded before Init runs, so the view is already in _items if Init throws, as it does
        // for a shape without a model.
        _items.emplace_back(item);
        item->Init(shape);
    }
}

void ShopGemShapesPanel::FadeOut() {
    animator->SetBool("Declined", true);
}

}  // namespace UI
