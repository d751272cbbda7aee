/*
 * Loads the catalogue and fills the panel with one view per entry, in list order; FadeOut only
 * sets an animator flag.
 */
#include "ui/ShopGemMaterialsPanel.h"

#include <stdexcept>

#include "engine/scene/World.h"

namespace UI {

void ShopGemMaterialsPanel::OnStart() {
    if (!itemTemplate) {
        throw std::logic_error("the item template is not set");
    }
    gemMaterials->Load();
    // Held: an item's hooks may reload the catalogue while the views are built.
    const auto entries = gemMaterials->SharedList();
    for (const auto& material : *entries) {
        Engine::GameObject& view = world().Instantiate(*itemTemplate, &panel->transform());
        auto* item = view.GetComponent<ShopGemMaterialItem>();
        // The component is looked up on the new instance, so an unsuitable template shows up at
        // the first entry and not with an empty catalogue.
        if (item == nullptr) {
            throw std::logic_error("item template \"" + itemTemplate->name + "\" has no ShopGemMaterialItem");
        }
        _items.emplace_back(item);
        item->Init(material);
    }
}

void ShopGemMaterialsPanel::FadeOut() {
    animator->SetBool("Declined", true);
}

}  // namespace UI
