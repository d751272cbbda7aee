#pragma once

#include <memory>

#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace Game {

// The earlier knife cutter: cuts targetToSlice by the vertical plane through its own position whose normal
// is its right axis, keeping the part on its left, on every countToSlice-th report (SetCanSlice) once it
// has moved at least sliceThreshold. Its guide lines outline the blade, 5 units long and 1 unit high.
class MeshCutter : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> targetToSlice;
    std::shared_ptr<const Engine::Material> capMaterialFront;
    std::shared_ptr<const Engine::Material> capMaterialBack;
    int countToSlice = 5;         ///< Contact reports per cut.
    float sliceThreshold = 0;     ///< Smallest move since the last cut, metres.
    bool drawGuideLines = false;  ///< Adds the blade outline to Engine::DebugDraw every frame.

    void SetCanSlice();
    void Slice();

    void OnStart() override;
    void OnFrame() override;

private:
    void DrawGuideLines() const;

    int _sliceCounter = 0;
    bool _canSlice = false;
    Engine::Vector3 _previousSlicePosition;
    Engine::Ref<Engine::Rigidbody> _rb;
};

}  // namespace Game
