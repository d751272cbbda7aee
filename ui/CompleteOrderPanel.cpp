/*
 * Shows the revenue of the last accepted order and saves the orders on request; both throw
 * std::logic_error while the orders are not set.
 */
#include "ui/CompleteOrderPanel.h"

#include <stdexcept>
#include <string>

namespace UI {

void CompleteOrderPanel::OnStart() {
    if (!acceptedOrders) {
        throw std::logic_error("the accepted orders are not set");
    }
    acceptedOrders->Load();
    // Only valid after Load.
    _order = acceptedOrders->GetLast();
    revenueText->text = std::to_string(_order->revenue) + "$";
}

void CompleteOrderPanel::GetReward() {
    if (!acceptedOrders) {
        throw std::logic_error("the accepted orders are not set");
    }
    acceptedOrders->Save();
}

}  // namespace UI
