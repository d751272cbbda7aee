/*
 * Compares the volumes of the two meshes and writes the result to the text and the fill.
 */
#include "game/ui/LiveAccuracyMeter.h"

#include <string>

#include "core/meshes/MeshVolume.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshFilter.h"
#include "game/action_chain/CalculateCutAccuracy.h"

namespace UI {

namespace {

// Gives null for an unset object, a missing filter or a filter without a mesh, so Measure has one
// case to test.
const Engine::Mesh* MeshOf(const Engine::Ref<Engine::GameObject>& object) {
    if (!object) {
        return nullptr;
    }
    auto* filter = object->GetComponent<Engine::MeshFilter>();
    return filter != nullptr ? filter->sharedMesh.get() : nullptr;
}

}  // namespace

void LiveAccuracyMeter::Measure() {
    const Engine::Mesh* raw = MeshOf(stone);
    const Engine::Mesh* target = MeshOf(gem);
    if (raw == nullptr || target == nullptr) {
        // Leaves the previous accuracy and display as they were.
        return;
    }
    _accuracy = Game::ActionChain::CalculateCutAccuracy::AccuracyOf(
        Core::Meshes::MeshVolume::VolumeOfMesh(*raw), Core::Meshes::MeshVolume::VolumeOfMesh(*target));
    // Accuracy runs in percent and the fill in fractions: 87.6 shows as "88%" with a fill of
    // 0.876.
    percentageText->text = std::to_string(Engine::Mathf::RoundToInt(_accuracy)) + "%";
    if (fill) {
        fill->SetFillAmount(_accuracy / 100.0f);
    }
    if (panel) {
        panel->SetActive(true);
    }
}

void LiveAccuracyMeter::Hide() {
    if (panel) {
        panel->SetActive(false);
    }
}

}  // namespace UI
