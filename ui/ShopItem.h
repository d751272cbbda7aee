#pragma once

#include <exception>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/data/PlayerPreferences.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/ShopItemPreview.h"

namespace UI {

// One catalogue entry for sale in the shop: a 3D preview, its name and price, and either the locked
// look with a buy button or the unlocked look. The views of each catalogue derive from it and name
// their catalogue, their name label and their preview.
template <class Entry, class Catalogue>
class ShopItem : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> gemPlaceholder;  ///< Parent of the preview.
    Engine::Ref<Engine::GameObject> locked;          ///< Shown while the entry is not owned.
    Engine::Ref<Engine::GameObject> unlocked;        ///< Shown once it is owned.
    Engine::Ref<Engine::Text> priceText;
    // Optional: a line about the entry's look under its name, from its name.
    Engine::Ref<Engine::Text> descriptionText;
    std::string (*describe)(std::string_view name) = nullptr;
    Engine::Ref<Engine::Button> buyButton;
    Engine::Event<> onPurchased;  ///< After a paid purchase, once the entry is owned.

    // Shows `entry`: builds the preview, fills the labels, disables the buy button when the player
    // cannot afford it and shows the unlocked look when it is owned.
    void Init(std::shared_ptr<Entry> entry) {
        const PreviewLook look = Look(*entry);
        _entry = std::move(entry);
        if (_gemInstance) {
            world().Destroy(*_gemInstance);
        }
        const auto preview = ShopItemPreview::Create(*gemPlaceholder, *look.model, look.front, look.back);
        _gemInstance = preview.object;
        _gemInstanceMeshRenderer = preview.renderer;

        priceText->text = std::to_string(_entry->cost) + "$";
        NameLabel().text = _entry->name;
        if (descriptionText && describe) {
            descriptionText->text = describe(_entry->name);
        }
        if (Core::Data::PlayerPreferences::GetCashAmount() < static_cast<float>(_entry->cost)) {
            buyButton->interactable = false;
        }
        if (_entry->buyed) {
            unlocked->SetActive(true);
        } else {
            locked->SetActive(true);
        }
    }

    // Shows the locked or the unlocked look, whichever fits the entry.
    void UpdateItem() {
        unlocked->SetActive(_entry->buyed);
        locked->SetActive(!_entry->buyed);
    }

    // Buys the entry when the player has the cash. The withdrawal and the owned entry are one commit
    // point: saved together or not at all (a failed save is noted for the player and undoes the entry
    // in memory). A refused withdrawal saves the catalogue unchanged.
    void Buy() {
        using Core::Data::PlayerPreferences;
        if (const auto remainder = PlayerPreferences::CashAfterWithdrawal(static_cast<float>(_entry->cost))) {
            const bool owned = _entry->buyed;
            _entry->buyed = true;
            const Engine::FloatChange change = PlayerPreferences::CashChange(*remainder);
            try {
                SavedCatalogue().SaveWith(std::span(&change, 1));
                Purchased(true);
                onPurchased.Invoke();
            } catch (const std::exception&) {
                _entry->buyed = owned;
            }
        } else {
            Purchased(false);
            try {
                SavedCatalogue().Save();
            } catch (const std::exception&) {
                // Noted for the player; nothing changed that the save would have kept.
            }
        }
        UpdateItem();
    }

    const std::shared_ptr<Entry>& entry() const { return _entry; }
    // The preview instance, unset before Init.
    Engine::GameObject* Preview() const { return _gemInstance.Get(); }

protected:
    struct PreviewLook {
        const Engine::Prefab* model;
        std::shared_ptr<const Engine::Material> front;
        std::shared_ptr<const Engine::Material> back;
    };

    // The preview of `entry`; throws std::logic_error when its model is missing.
    virtual PreviewLook Look(const Entry& entry) const = 0;
    virtual Engine::Text& NameLabel() = 0;
    virtual Catalogue& SavedCatalogue() = 0;
    // After a purchase that was saved (true) or a refused withdrawal (false), before the look is updated.
    virtual void Purchased(bool /*paid*/) {}

private:
    Engine::Ref<Engine::GameObject> _gemInstance;
    Engine::Ref<Engine::MeshRenderer> _gemInstanceMeshRenderer;
    std::shared_ptr<Entry> _entry;
};

}  // namespace UI
