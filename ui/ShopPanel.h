#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"
#include "engine/ui/Animator.h"

namespace UI {

// A shop page: one item view (component Item, instantiated from `itemTemplate`) per entry of its
// catalogue, in catalogue order, built when the page is first shown. The page of each catalogue
// derives from it and names its catalogue.
template <class Item, class Catalogue>
class ShopPanel : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> panel;               ///< Parent of the item views.
    std::shared_ptr<const Engine::Prefab> itemTemplate;  ///< Must carry an Item component on its root.
    Engine::Ref<Engine::Animator> animator;

    void OnStart() override {
        if (!itemTemplate) {
            throw std::logic_error("the item template is not set");
        }
        Catalogue& catalogue = OfferedCatalogue();
        catalogue.Load();
        // Held: an item's hooks may reload the catalogue while the views are built.
        const auto entries = catalogue.SharedList();
        for (const auto& entry : *entries) {
            Engine::GameObject& view = world().Instantiate(*itemTemplate, &panel->transform());
            auto* item = view.template GetComponent<Item>();
            if (item == nullptr) {
                throw std::logic_error("item template \"" + itemTemplate->name + "\" has no " +
                                       std::string(ItemName()));
            }
            _items.emplace_back(item);
            item->Init(entry);
        }
    }

    // Plays the page's closing animation.
    void FadeOut() { animator->SetBool("Declined", true); }

    // The item views, in catalogue order.
    const std::vector<Engine::Ref<Item>>& Items() const { return _items; }

protected:
    virtual Catalogue& OfferedCatalogue() = 0;
    // The item component's class name, for the error on a template without one.
    virtual const char* ItemName() const = 0;

private:
    std::vector<Engine::Ref<Item>> _items;
};

}  // namespace UI
