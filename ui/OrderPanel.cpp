/*
 * Builds the order screen once from the factory's current order and keeps that order, so accepting
 * takes the one displayed. Names, preview and button state all come from its gem shape and
 * material; accepting goes through the shared accepted orders.
 */
#include "ui/OrderPanel.h"

#include <stdexcept>
#include <string>

#include "engine/platform/Platform.h"
#include "ui/ShopItemPreview.h"

namespace UI {

void OrderPanel::OnStart() {
    _order = orderFactory->currentOrder;
    // Checked before anything is built, because the code below dereferences both gem parts.
    if (!_order || !_order->gemShape || !_order->gemMaterial) {
        throw std::logic_error("the order factory offers no complete order");
    }
    const auto& shape = *_order->gemShape;
    const auto& material = *_order->gemMaterial;
    if (!shape.shapeModel) {
        throw std::logic_error("gem shape \"" + shape.name + "\" has no model");
    }

    const auto preview = ShopItemPreview::Create(*gemPlaceholder, *shape.shapeModel,
                                                 material.cutFrontMaterial, material.cutBackMaterial);
    _gemInstance = preview.object;
    _gemInstanceMeshRenderer = preview.renderer;

    orderNumberText->text = std::to_string(_order->hash);
    ShowName(*gemMaterialText, material.name, material.buyed);
    ShowName(*gemShapeText, shape.name, shape.buyed);
    // The jewelry line needs the label and both parts; otherwise the label keeps its text.
    if (jewelryText && _order->jewelryMaterial && _order->jewelryShape) {
        jewelryText->text = _order->jewelryMaterial->name + " " + _order->jewelryShape->name;
    }
    // One missing part is enough to block accepting. The button is only ever disabled here, never
    // enabled again.
    if (!material.buyed || !shape.buyed) {
        acceptButton->interactable = false;
    }
}

void OrderPanel::ShowName(Engine::Text& label, const std::string& name, bool owned) {
    if (owned) {
        label.text = name;
        return;
    }
    // The colour changes only for a part not owned; an owned one keeps the label's own.
    label.color = kWarningColor;
    label.text = name + " (buy this in shop)";
}

void OrderPanel::AcceptOrder() {
    if (!_order) {
        throw std::logic_error("no order is shown yet");
    }
    if (!acceptedOrders) {
        throw std::logic_error("the accepted orders are not set");
    }
    try {
        acceptedOrders->Load();
    } catch (const std::exception&) {
        // The order is not taken; the next start sets the unreadable orders aside.
        Engine::Platform::Saves().Tell("Could not read your accepted orders: restart the game to go on.");
        throw;
    }
    // Reached only after a successful load, so a failed read neither adds the order nor saves over
    // what is stored.
    acceptedOrders->Add(_order);
    acceptedOrders->Save();
}

void OrderPanel::DeclineOrder() {
    animator->SetBool("Declined", true);
}

}  // namespace UI
