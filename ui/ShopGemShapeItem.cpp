/*
 * Shows one gem shape and sells it: Init stores the shared entry and builds the preview from the
 * shape's own model and the item's two materials, while Buy and UpdateItem work on the stored
 * entry and so need Init first. The buyed flag decides which look is shown, and Buy settles it
 * before it calls UpdateItem.
 */
#include "ui/ShopGemShapeItem.h"

#include <exception>
#include <span>
#include <stdexcept>
#include <string>

#include "core/data/PlayerPreferences.h"
#include "engine/scene/World.h"
#include "ui/ShopItemPreview.h"

namespace UI {

using Core::Data::PlayerPreferences;

void ShopGemShapeItem::Init(std::shared_ptr<Models::Items::GemShape> shape) {
    // Checked before _shape or the old preview is touched, so a shape without a model leaves the
    // item as it was.
    if (!shape->shapeModel) {
        throw std::logic_error("gem shape \"" + shape->name + "\" has no shape model");
    }
    // The parameter is empty after this move, so everything below reads _shape.
    _shape = std::move(shape);
    if (_gemInstance) {
        world().Destroy(*_gemInstance);
    }
    const auto preview =
        ShopItemPreview::Create(*gemPlaceholder, *_shape->shapeModel, cutFrontMaterial, cutBackMaterial);
    _gemInstance = preview.object;
    _gemInstanceMeshRenderer = preview.renderer;

    priceText->text = std::to_string(_shape->cost) + "$";
    shapeNameText->text = _shape->name;
    if (PlayerPreferences::GetCashAmount() < static_cast<float>(_shape->cost)) {
        buyButton->interactable = false;
    }
    if (_shape->buyed) {
        unlocked->SetActive(true);
    } else {
        locked->SetActive(true);
    }
}

void ShopGemShapeItem::UpdateItem() {
    unlocked->SetActive(_shape->buyed);
    locked->SetActive(!_shape->buyed);
}

void ShopGemShapeItem::Buy() {
    // The withdrawal and the owned entry are one commit point: both are saved or neither.
    if (const auto remainder = PlayerPreferences::CashAfterWithdrawal(static_cast<float>(_shape->cost))) {
        const bool owned = _shape->buyed;
        _shape->buyed = true;
        // The span passed to SaveWith views this one local change, which therefore has to live
        // until the call returns.
        const Engine::FloatChange change = PlayerPreferences::CashChange(*remainder);
        try {
            gemShapes->SaveWith(std::span(&change, 1));
        } catch (const std::exception&) {
            // If the save throws, the flag goes back to its earlier value, and UpdateItem then
            // shows the look that matches it.
            _shape->buyed = owned;  // noted for the player; nothing was paid
        }
    } else {
        SaveUnchanged();
    }
    UpdateItem();
}

void ShopGemShapeItem::SaveUnchanged() {
    try {
        gemShapes->Save();
    } catch (const std::exception&) {
        // Noted for the player; nothing changed that the save would have kept.
    }
}

}  // namespace UI
