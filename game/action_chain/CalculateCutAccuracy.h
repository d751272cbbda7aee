#pragma once

#include <memory>

#include "core/events/ActionChain.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "models/AcceptedOrdersModel.h"

namespace Game::ActionChain {

// Scores the cut: Init compares the volume R of the cut stone's mesh with the volume G of the gem
// shape's mesh (local units, scales ignored), stores accuracy = (1 - |G - R| / (R + G)) * 100 and
// revenue = accuracy / 100 * cost / revenueDivideBy (rounded half to even) in the last accepted order,
// and saves the catalogue. Iterate then fills percentageAnimate and percentageText from 0 up to the
// accuracy over 2 s of physics time; the step finishes at the physics step the shown value arrives.
//
// Both instances need a mesh filter; a filter without a mesh counts as volume 0. When R + G is 0 or
// the accuracy is not finite, accuracy and revenue are stored as 0; revenue is 0 as well when
// revenueDivideBy is 0 or the quotient is not finite, and saturates at the int range otherwise.
class CalculateCutAccuracy : public Core::Events::ActionChain {
public:
    std::shared_ptr<Models::AcceptedOrdersModel> acceptedOrders;
    Engine::Ref<Engine::GameObject> rawStoneInstance;
    Engine::Ref<Engine::GameObject> gemShapeInstance;
    Engine::Ref<Engine::GameObject> accuracyPanel;  ///< Activated by Init.
    Engine::Ref<Engine::Text> percentageText;       ///< The shown accuracy, such as "91%".
    Engine::Ref<Engine::Image> percentageAnimate;   ///< The shown accuracy as a fill, 0 to 1.
    float revenueDivideBy = 1;                      ///< Divisor of the revenue, a plain number.
    // May be unset: empty while the accuracy counts up, then the grade of the accuracy once it arrived.
    Engine::Ref<Engine::Text> gradeText;

    // (1 - |G - R| / (R + G)) * 100 for volumes R and G; 0 when R + G is 0 or the result is not finite.
    static float AccuracyOf(float raw, float gem);
    // The accuracy the last Init stored, percent.
    float DestinationAccuracy() const { return _destinationAccuracy; }

    // Listeners of the staging hooks.
    void SetRawStoneInstance(Engine::GameObject* instance) { rawStoneInstance = instance; }
    void SetGemShapeInstance(Engine::GameObject* instance) { gemShapeInstance = instance; }

protected:
    void Init() override;
    bool Iterate() override;

private:
    float _rawStoneValue = 0;
    float _gemShapeValue = 0;
    float _destinationAccuracy = 0;  ///< Percent, always finite.
    float _animatedAccuracy = 0;
    float _time = 0;  ///< Animation parameter; 1 or more once arrived.
};

}  // namespace Game::ActionChain
