#pragma once

#include <memory>

#include "core/events/EventWithSceneObject.h"
#include "engine/math/Plane.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "models/AcceptedOrdersModel.h"

namespace Engine {
class Mesh;
}  // namespace Engine

namespace Game {

// The knife's cutter. Counts contact reports (Crop, wired to the knife's victim hook), arms a cut on every
// countToSlice-th one and performs it in the next frame if the knife has moved at least sliceThreshold
// since the last cut: the stone is cut by the horizontal plane through knifePlane, the part above is kept,
// the rest destroyed, and the kept mesh is tidied and given to the stone's collider. The victim, the knife
// plane, the stone's mesh filter, renderer and mesh collider and the cap materials are all checked before
// anything changes: a missing one throws MissingReferenceError, drops the armed cut and leaves the stone.
class MeshCutterV2 : public Engine::Component {
public:
    std::shared_ptr<Models::AcceptedOrdersModel> acceptedOrders;
    Engine::Ref<Engine::GameObject> targetToSlice;
    Engine::Ref<Engine::GameObject> knifePlane;
    int countToSlice = 5;                                      ///< Contact reports per cut.
    float sliceThreshold = 0;                                  ///< Smallest move since the last cut, metres.
    std::shared_ptr<const Engine::Material> capMaterialFront;  ///< From the order's gem material, at start.
    std::shared_ptr<const Engine::Material> capMaterialBack;
    // After each cut made by the knife (not a replay): the piece cut off, just before it is destroyed (for
    // show: copy what it needs).
    Core::Events::EventWithSceneObject onCutOff;
    Engine::Event<> onCut;  ///< After each cut; LastBlade() is its plane.

    // Also warms the cutter up on a copy of the victim's mesh (WarmUp), as the level loads.
    void SetVictim(Engine::GameObject* targetToSliceObject);
    void Crop();
    // Ends the cutting for good: an armed cut is dropped, later reports arm nothing and no cut is made.
    void StopCutting();

    void OnStart() override;
    void OnFrame() override;

    int SliceCounter() const { return _sliceCounter; }
    bool CanSlice() const { return _canSlice; }
    int CutsMade() const { return _cutsMade; }
    bool CuttingStopped() const { return _stopped; }
    // The plane of the last cut, in the stone's own space.
    const Engine::Plane& LastBlade() const { return _lastBlade; }

    // Makes again on the victim a cut saved as LastBlade() (a level resumed): the same stone from the
    // same planes in the same order. Counts as a cut made; fires no hook.
    void Replay(const Engine::Plane& blade);

    // The tidy-up of a stone's mesh after each cut: draw order, bounds, normals and tangents, then the
    // mesh handed to its filter and its collider. Throws MissingReferenceError when the stone has no
    // mesh collider.
    static void TidyAfterCut(Engine::GameObject& stone);
    // A throwaway cut of `mesh` through its middle, the kept piece tidied as TidyAfterCut tidies it; the
    // scene is untouched. The first knife cut then finds the cutter's code and working storage warm
    // instead of paying for their first use in the frame it is made.
    static void WarmUp(const Engine::Mesh& mesh);

private:
    void CropMesh();
    void LoadCapMaterials();

    int _sliceCounter = 0;
    bool _canSlice = false;
    Engine::Vector3 _previousSlicePosition;
    int _cutsMade = 0;
    bool _stopped = false;
    Engine::Plane _lastBlade;
};

}  // namespace Game
