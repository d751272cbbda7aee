/*
 * Reloads both models, checks the order count and the selected index, and only then changes the
 * last order, so a failed check leaves it untouched.
 */
#include "game/ui/AcceptRawStoneShape.h"

#include <stdexcept>
#include <string>

namespace UI {

void AcceptRawStoneShape::Accept() {
    acceptedOrders->Load();
    rawStoneShapes->Load();
    if (acceptedOrders->Count() == 0) {
        throw std::out_of_range("AcceptRawStoneShape: there is no accepted order to set the raw stone of");
    }
    const int index = carouselRotate->GetSelectedIndex();
    // With five shapes, indices 0 to 4 pass and 5 throws.
    if (index < 0 || index >= rawStoneShapes->Count()) {
        throw std::out_of_range("AcceptRawStoneShape: the selected index " + std::to_string(index) +
                                " is outside the " + std::to_string(rawStoneShapes->Count()) +
                                " raw stone shapes");
    }
    // Changes the order in memory only; the Save after it writes the change out.
    acceptedOrders->GetLast()->rawStoneShape = rawStoneShapes->Get(index);
    acceptedOrders->Save();
}

}  // namespace UI
