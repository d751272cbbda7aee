#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace UI {

// A percentage bar that animates from startValue to endValue over animationTime seconds once begun,
// showing the value as a fill amount (value / 100) and as a whole-number label such as "25%".
class ProgressBar : public Engine::Component {
public:
    Engine::Ref<Engine::Text> percentageText;
    Engine::Ref<Engine::Image> percentageAnimate;
    float animationTime = 0;  ///< Seconds; 0 (or less) shows endValue at the first frame.
    float startValue = 0;     ///< Percent, 0 to 100.
    float endValue = 0;       ///< Percent, 0 to 100.
    // Invoked in the frame the bar reaches endValue.
    Engine::Event<> onEndAnimation;

    // Runs the animation from the next frame on. The elapsed time is kept, so a second Begin after the
    // bar has finished shows the new endValue at once.
    void Begin() { _active = true; }
    float GetCurrentValue() const { return _currentValue; }

    void OnStart() override;
    void OnFrame() override;

private:
    void Show(float value);

    float _time = 0;  ///< Elapsed fraction of the animation; 1 or more once finished.
    float _currentValue = 0;
    bool _active = false;
};

}  // namespace UI
