/*
 * Asks on start for a resumable cut and shows or hides the panel to match, with the order
 * described in its text.
 */
#include "game/ui/CutInProgressPanel.h"

#include <string>

#include "game/progress/CutRecord.h"

namespace UI {

void CutInProgressPanel::OnStart() {
    const auto record = Game::Progress::CutRecord::Resumable(*acceptedOrders);
    _showing = record.has_value();
    panel->SetActive(_showing);
    if (!record) {
        return;
    }
    // Needs no check of its own: a returned record means the orders were loaded and the last one
    // is not null.
    const auto& order = *acceptedOrders->GetLast();
    std::string gem = order.gemShape ? order.gemShape->name : "gem";
    if (order.gemMaterial) {
        gem += " in " + order.gemMaterial->name;
    }
    text->text = "Order #" + std::to_string(order.hash) + ", a " + gem +
                 ", is waiting on the bench: " + std::to_string(record->planes.size()) + " cuts made.";
}

void CutInProgressPanel::Discard() {
    Game::Progress::CutRecord::Discard();
    _showing = false;
    panel->SetActive(false);
}

}  // namespace UI
