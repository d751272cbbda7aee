/*
 * Writes the face counter's label from a stored total and a completion flag; Init has to come
 * first, since the later updates reuse its total.
 */
#include "ui/FacesProgressPanel.h"

#include <cstdint>
#include <string>

namespace UI {

void FacesProgressPanel::Init(int facesAmount) {
    _facesAmount = facesAmount;
    _complete = false;
    facesCompletedText->text = "1 / " + std::to_string(facesAmount);
}

void FacesProgressPanel::UpdateCurrentFace(int currentFace) {
    // Index updates arriving after Complete are dropped, so they cannot replace the "8 / 8" of a
    // finished set.
    if (_complete) {
        return;
    }
    // 64-bit, so that INT_MAX + 1 does not overflow.
    const std::int64_t number = static_cast<std::int64_t>(currentFace) + 1;
    facesCompletedText->text = std::to_string(number) + " / " + std::to_string(_facesAmount);
}

}  // namespace UI

namespace UI {

void FacesProgressPanel::Complete() {
    _complete = true;
    facesCompletedText->text = std::to_string(_facesAmount) + " / " + std::to_string(_facesAmount);
}

}  // namespace UI
