/*
 * Fills the label once, at start, and leaves its text as it was when the label or the order is
 * missing.
 */
#include "content/OrderCostLabel.h"

#include <string>

#include "management/OrderFactory.h"
#include "models/items/Order.h"

namespace Content {

void OrderCostLabel::OnStart() {
    const auto& order = Management::OrderFactory::OrderOnOffer();
    if (label && order) {
        label->text = std::to_string(order->cost) + "$";
    }
}

}  // namespace Content
