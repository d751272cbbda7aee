#pragma once

#include <memory>
#include <optional>

#include "core/events/EventWithInt.h"
#include "core/movement/RotateByFaces.h"
#include "engine/mesh/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/MeshCutterV2.h"
#include "game/progress/CutRecord.h"
#include "models/AcceptedOrdersModel.h"

namespace Game::Progress {

// Keeps the level in progress saved (a CutRecord) and takes it up again on the next start. Restore,
// wired after the face rotation's Init to the raw stone's staging hook, rebuilds a saved stone: the
// saved planes are cut again into the raw stone, the stone turned straight to the saved face, and
// onResumed fires with it. A record for another order is discarded and the level starts afresh.
// RecordCut (the cutter's onCut) and RecordFace (the rotation's onRotateNext) save the record; after
// EndCutting (the rotation's onCicle) the face no longer changes, and Finish (once the order is paid)
// discards the record.
class CutProgress : public Engine::Component {
public:
    std::shared_ptr<Models::AcceptedOrdersModel> acceptedOrders;
    Engine::Ref<Core::Movement::RotateByFaces> faces;
    Engine::Ref<MeshCutterV2> cutter;
    Core::Events::EventWithInt onResumed;  ///< With the face a saved level goes on at.

    void Restore(Engine::GameObject* stone);
    void RecordCut();
    void RecordFace(int face);
    void EndCutting() { _cuttingOver = true; }
    void Finish();

    bool Resumed() const { return _resumed; }
    const std::optional<CutRecord>& Record() const { return _record; }

private:
    void Save();
    const Engine::Mesh& StoneMesh() const;

    std::optional<CutRecord> _record;
    Engine::Ref<Engine::GameObject> _stone;
    bool _resumed = false;
    bool _cuttingOver = false;
};

}  // namespace Game::Progress
