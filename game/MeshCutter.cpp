/*
 * Cuts a target object with a plane through this component's position, after enough reports have
 * come in. SetCanSlice counts reports and arms a flag; OnFrame consumes the flag, holds the rigid
 * body kinematic and calls Slice, which cuts and refreshes the target's collider. The body fetched
 * in OnStart is needed before the first armed frame.
 */
#include "game/MeshCutter.h"

#include <utility>

#include "engine/physics/MeshCollider.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/World.h"
#include "mesh_cutter/MeshCut.h"

namespace Game {

namespace {

// Makes the knife dynamic again when the slice ends, also when it throws: the frame goes on.
class DynamicAgainOnExit {
public:
    explicit DynamicAgainOnExit(Engine::Ref<Engine::Rigidbody> body) : _body(std::move(body)) {}
    // The body is looked up again at exit, so one that has gone in the meantime is skipped.
    ~DynamicAgainOnExit() {
        if (Engine::Rigidbody* body = _body.Get()) {
            body->SetKinematic(false);
        }
    }
    DynamicAgainOnExit(const DynamicAgainOnExit&) = delete;
    DynamicAgainOnExit& operator=(const DynamicAgainOnExit&) = delete;

private:
    Engine::Ref<Engine::Rigidbody> _body;
};

}  // namespace

void MeshCutter::OnStart() {
    _rb = gameObject().GetComponent<Engine::Rigidbody>();
    _previousSlicePosition = transform().position();
}

// With countToSlice at 5, the fifth call arms the cut and the count restarts at 0. Arming is a
// flag, not a queue: ten calls before the next frame still give one cut.
void MeshCutter::SetCanSlice() {
    _sliceCounter += 1;
    if (_sliceCounter >= countToSlice) {
        _canSlice = true;
        _sliceCounter = 0;
    }
}

void MeshCutter::OnFrame() {
    if (drawGuideLines) {
        DrawGuideLines();
    }
    if (!_canSlice) {
        return;
    }
    // Cleared before anything can throw or return, so each arming gives at most one attempt, even
    // if the move is too short.
    _canSlice = false;
    if (!_rb) {
        throw Engine::MissingReferenceError("the cutter has no rigid body");
    }
    _rb->SetKinematic(true);
    // Declared after SetKinematic(true) so that its destructor undoes it on each way out of Slice.
    const DynamicAgainOnExit dynamicAgain(_rb);
    Slice();
}

void MeshCutter::Slice() {
    const Engine::Vector3 here = transform().position();
    // A threshold of 0 lets every call through, since a distance is never below 0.
    if (Engine::Vector3::Distance(here, _previousSlicePosition) < sliceThreshold) {
        return;
    }
    _previousSlicePosition = here;
    Engine::GameObject& victim = *targetToSlice;
    const auto pieces =
        ::MeshCutter::MeshCut::Cut(victim, here, transform().right(), capMaterialFront, capMaterialBack);
    world().Destroy(*pieces[1]);
    auto* collider = victim.GetComponent<Engine::MeshCollider>();
    if (collider == nullptr) {
        throw Engine::MissingReferenceError("the victim has no mesh collider");
    }
    // The victim itself keeps one piece, so its filter now holds the cut mesh, which the collider
    // must be given to match.
    collider->SetSharedMesh(victim.GetComponent<Engine::MeshFilter>()->sharedMesh);
}

void MeshCutter::DrawGuideLines() const {
    const Engine::Vector3 p = transform().position();
    const Engine::Vector3 f = transform().forward() * 5.0f;
    const Engine::Vector3 u = transform().up() * 0.5f;
    const Engine::Color green(0, 1, 0, 1);
    Engine::DebugDraw::AddLine(p, p + f, green);
    Engine::DebugDraw::AddLine(p + u, p + u + f, green);
    Engine::DebugDraw::AddLine(p - u, p - u + f, green);
    Engine::DebugDraw::AddLine(p, p + u, green);
    Engine::DebugDraw::AddLine(p, p - u, green);
}

}  // namespace Game
