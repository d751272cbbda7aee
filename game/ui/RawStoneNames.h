#pragma once

#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/controls/CarouselRotate.h"
#include "models/RawStoneShapesModel.h"

namespace UI {

// Names every stone on the wheel: a label under each piece (piece i of `wheel` is raw stone shape i),
// following it as the wheel turns, the one the carousel has in front, the one that will be cut, lit.
// The labels are made below `area` once the pieces exist; `area` must lie directly on a screen-region
// element of a canvas, so its canvas units map to pixels by the canvas scale alone. A label never leaves
// the screen's safe area sideways.
class RawStoneNames : public Engine::Component {
public:
    Engine::Ref<Game::Controls::CarouselRotate> carousel;
    Engine::Ref<Engine::GameObject> wheel;
    Engine::Ref<Engine::RectTransform> area;
    std::shared_ptr<Models::RawStoneShapesModel> rawStoneShapes;
    Engine::Color color = Engine::Color(0.72f, 0.7f, 0.86f, 1);
    Engine::Color selectedColor = Engine::Color(1.0f, 0.8f, 0.3f, 1);
    float fontSize = 40;          ///< Canvas units.
    float selectedFontSize = 54;  ///< Canvas units.
    float gap = 14;               ///< Canvas units between a stone's lowest point and its label.

    void OnFrame() override;

    // The label of piece i, or nullptr before the pieces exist.
    Engine::Text* Label(int i) const;

private:
    std::vector<Engine::Ref<Engine::Text>> _labels;
    std::vector<float> _reach;  ///< Of each piece, metres.
};

}  // namespace UI
