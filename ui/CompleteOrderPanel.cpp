/*
 * On first enable the last accepted order is loaded and kept, and each frame derives the label
 * from the seconds counted so far until countUpTime is reached.
 */
#include "ui/CompleteOrderPanel.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/scene/Time.h"

namespace UI {

void CompleteOrderPanel::OnStart() {
    if (!acceptedOrders) {
        throw std::logic_error("the accepted orders are not set");
    }
    acceptedOrders->Load();
    _order = acceptedOrders->GetLast();
    _counted = 0;
    revenueText->text = std::to_string(countUpTime > 0 ? 0 : _order->revenue) + "$";
}

void CompleteOrderPanel::OnFrame() {
    // Written as a negation so that a countUpTime that is not a number also skips the count.
    if (!_order || !(countUpTime > 0) || _counted >= countUpTime) {
        return;
    }
    _counted += Engine::Time::deltaTime();
    const double t = std::min(1.0, static_cast<double>(_counted) / countUpTime);
    // Eased out; the whole numbers only, the last one the revenue itself.
    const double shown = static_cast<double>(_order->revenue) * t * (2 - t);
    // Halfway through, a revenue of 120 gives 120 * 0.5 * 1.5, shown as "90$".
    revenueText->text = std::to_string(t >= 1 ? _order->revenue : static_cast<int>(shown)) + "$";
}

void CompleteOrderPanel::GetReward() {
    if (!acceptedOrders) {
        throw std::logic_error("the accepted orders are not set");
    }
    acceptedOrders->Save();
}

}  // namespace UI
