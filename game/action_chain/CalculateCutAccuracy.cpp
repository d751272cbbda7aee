/*
 * Measures both meshes, turns the two volumes into a percentage and a payout, and writes them to
 * the newest accepted order. Init settles and saves the result before anything is shown, so the
 * stored order does not depend on the animation running to its end. Iterate then only moves the
 * panel towards _destinationAccuracy and returns true while it still has some way to go.
 */
#include "game/action_chain/CalculateCutAccuracy.h"

#include <cmath>
#include <string>

#include "core/meshes/MeshVolume.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Time.h"
#include "game/action_chain/Grade.h"

namespace Game::ActionChain {

namespace {

using Engine::Mathf;

// Throws MissingReferenceError when the instance is unset or has no mesh filter.
float VolumeOf(const Engine::Ref<Engine::GameObject>& instance) {
    const Engine::Ref<Engine::MeshFilter> filter = instance->GetComponent<Engine::MeshFilter>();
    const auto& mesh = filter->sharedMesh;
    return mesh ? Core::Meshes::MeshVolume::VolumeOfMesh(*mesh) : 0.0f;
}

}  // namespace

float CalculateCutAccuracy::AccuracyOf(float raw, float gem) {
    const float sum = raw + gem;
    if (sum == 0.0f) {
        return 0.0f;
    }
    // With raw 120 and gem 100, the difference 20 over the sum 220 leaves about 90.9. Swapping the
    // two volumes gives the same score.
    const float accuracy = (1.0f - std::fabs(gem - raw) / sum) * 100.0f;
    return Mathf::IsFinite(accuracy) ? accuracy : 0.0f;
}

namespace {

int Revenue(float accuracy, int cost, float divideBy) {
    if (divideBy == 0.0f) {
        return 0;
    }
    // Accuracy 80, cost 250 and divideBy 2 give 0.8 * 250 / 2 = 100.
    const float revenue = accuracy / 100.0f * static_cast<float>(cost) / divideBy;
    // Widening to double changes nothing; RoundToInt rounds half to even and saturates.
    return Mathf::IsFinite(revenue) ? Mathf::RoundToInt(revenue) : 0;
}

}  // namespace

void CalculateCutAccuracy::Init() {
    accuracyPanel->SetActive(true);
    _rawStoneValue = VolumeOf(rawStoneInstance);
    _gemShapeValue = VolumeOf(gemShapeInstance);
    _destinationAccuracy = AccuracyOf(_rawStoneValue, _gemShapeValue);

    _animatedAccuracy = 0;
    _time = 0;
    percentageAnimate->SetFillAmount(0);
    if (gradeText) {
        gradeText->text.clear();
    }

    // Loading comes first so that the result is written into the stored orders. An accepted order
    // must already exist, since the last one is used unchecked.
    acceptedOrders->Load();
    const auto order = acceptedOrders->GetLast();
    order->accuracy = _destinationAccuracy;
    order->revenue = Revenue(_destinationAccuracy, order->cost, revenueDivideBy);
    acceptedOrders->Save();
}

bool CalculateCutAccuracy::Iterate() {
    _time += Engine::Time::fixedDeltaTime() * 0.5f;
    _animatedAccuracy = Mathf::Lerp(0.0f, _destinationAccuracy, _time);
    percentageAnimate->SetFillAmount(_animatedAccuracy / 100.0f);
    percentageText->text = std::to_string(Mathf::RoundToInt(_animatedAccuracy)) + "%";
    // Ends: at _time >= 1 the product is the destination exactly, which is finite.
    const bool counting = _destinationAccuracy != _animatedAccuracy;
    // A destination of 0 is matched on the first call, so the grade then appears without any
    // counting.
    if (!counting && gradeText) {
        // Graded from the unrounded accuracy: 96.6 is shown as "97%" but is still Great.
        gradeText->text = Grade::Name(Grade::Of(_destinationAccuracy));
    }
    return counting;
}

}  // namespace Game::ActionChain
