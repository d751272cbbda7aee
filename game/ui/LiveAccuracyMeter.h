#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace UI {

// The volume match of the stone as it is now, shown on the level screen after each cut: the accuracy
// the scoring step would give (Game::ActionChain::CalculateCutAccuracy::AccuracyOf of the two meshes'
// volumes), as a whole percentage and a fill. `panel` shows from the first Measure on.
class LiveAccuracyMeter : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> stone;  ///< The raw stone instance being cut.
    Engine::Ref<Engine::GameObject> gem;    ///< The ghost of the target gem.
    Engine::Ref<Engine::GameObject> panel;  ///< May be unset.
    Engine::Ref<Engine::Text> percentageText;
    Engine::Ref<Engine::Image> fill;  ///< May be unset.

    void SetStone(Engine::GameObject* instance) { stone = instance; }
    void SetGem(Engine::GameObject* instance) { gem = instance; }
    // Measures both meshes and shows the match; nothing while either is missing.
    void Measure();
    void Hide();

    float Accuracy() const { return _accuracy; }

private:
    float _accuracy = 0;
};

}  // namespace UI
