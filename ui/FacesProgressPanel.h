#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace UI {

// The face counter, such as "3 / 8": the current face number (index + 1), a slash and the total.
// Meant for the onInit, onRotateNext and onCicle hooks of Core::Movement::RotateByFaces: once the last
// face is done (Complete) it reads "<total> / <total>" until the next Init.
class FacesProgressPanel : public Engine::Component {
public:
    Engine::Ref<Engine::Text> facesCompletedText;

    // Keeps the total and shows "1 / <total>".
    void Init(int facesAmount);
    // Shows "<currentFace + 1> / <total>", unless the faces are complete.
    void UpdateCurrentFace(int currentFace);
    // Shows "<total> / <total>" and keeps it.
    void Complete();

private:
    int _facesAmount = 0;
    bool _complete = false;
};

}  // namespace UI
