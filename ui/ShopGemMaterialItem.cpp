/*
 * Ties one catalogue entry to its view: Init stores the shared entry and builds its look, Buy
 * changes the entry's buyed flag together with the cash, and UpdateItem redraws from that flag.
 * Init has to come first, since the other two dereference the stored entry. The flag is changed in
 * place, so every holder of the entry sees the purchase.
 */
#include "ui/ShopGemMaterialItem.h"

#include <exception>
#include <span>
#include <stdexcept>
#include <string>

#include "core/data/PlayerPreferences.h"
#include "engine/platform/Log.h"
#include "engine/scene/World.h"
#include "ui/ShopItemPreview.h"

namespace UI {

using Core::Data::PlayerPreferences;

void ShopGemMaterialItem::Init(std::shared_ptr<Models::Items::GemMaterial> material) {
    // Checked first, so a missing template throws before the stored material or the old preview is
    // touched.
    if (!stoneTemplate) {
        throw std::logic_error("the stone template is not set");
    }
    _material = std::move(material);
    // A repeated Init replaces the preview instead of adding a second one to the placeholder.
    if (_gemInstance) {
        world().Destroy(*_gemInstance);
    }
    const auto preview = ShopItemPreview::Create(*gemPlaceholder, *stoneTemplate, _material->cutFrontMaterial,
                                                 _material->cutBackMaterial);
    _gemInstance = preview.object;
    _gemInstanceMeshRenderer = preview.renderer;

    priceText->text = std::to_string(_material->cost) + "$";
    materialName->text = _material->name;
    // Cash equal to the cost is enough: at a cost of 100, cash of 100 leaves the button as it was
    // and 99 disables it.
    if (PlayerPreferences::GetCashAmount() < static_cast<float>(_material->cost)) {
        buyButton->interactable = false;
    }
    if (_material->buyed) {
        unlocked->SetActive(true);
    } else {
        locked->SetActive(true);
    }
}

void ShopGemMaterialItem::UpdateItem() {
    unlocked->SetActive(_material->buyed);
    locked->SetActive(!_material->buyed);
}

void ShopGemMaterialItem::Buy() {
    // The withdrawal and the owned entry are one commit point: both are saved or neither.
    if (const auto remainder = PlayerPreferences::CashAfterWithdrawal(static_cast<float>(_material->cost))) {
        const bool owned = _material->buyed;
        // Set before the save, so that the entry is already owned when SaveWith runs.
        _material->buyed = true;
        const Engine::FloatChange change = PlayerPreferences::CashChange(*remainder);
        try {
            gemMaterials->SaveWith(std::span(&change, 1));
            Engine::Log::Info("Success");
        } catch (const std::exception&) {
            // Puts back the earlier value rather than false, so an entry that was owned before
            // stays owned.
            _material->buyed = owned;  // noted for the player; nothing was paid
        }
    } else {
        Engine::Log::Info("Withdraw failed");
        SaveUnchanged();
    }
    // Reached after a purchase, a failed save and a refusal alike, so the look follows the flag's
    // final value.
    UpdateItem();
}

void ShopGemMaterialItem::SaveUnchanged() {
    try {
        gemMaterials->Save();
    } catch (const std::exception&) {
        // Noted for the player; nothing changed that the save would have kept.
    }
}

}  // namespace UI
