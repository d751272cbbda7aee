#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace UI {

// The face counter, such as "3 / 8": the current face number (index + 1), a slash and the total.
// Meant for the onInit and onRotateNext hooks of Core::Movement::RotateByFaces.
class FacesProgressPanel : public Engine::Component {
public:
    Engine::Ref<Engine::Text> facesCompletedText;

    // Keeps the total and shows "1 / <total>".
    void Init(int facesAmount);
    // Shows "<currentFace + 1> / <total>".
    void UpdateCurrentFace(int currentFace);

private:
    int _facesAmount = 0;
};

}  // namespace UI
