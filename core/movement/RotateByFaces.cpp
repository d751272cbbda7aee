/*
 * Reduces a mesh's vertex normals to a list of distinct directions and eases the object's rotation
 * towards the one that currentFaces selects. Init and RotateNext both store the target through
 * InitFirstAngle, and OnPhysicsStep just reads it. Setting currentFaces by hand therefore leaves
 * the turn unchanged until InitFirstAngle runs.
 */
#include "core/movement/RotateByFaces.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Time.h"

namespace Core::Movement {

namespace {

using Engine::Mathf;
using Engine::Quaternion;
using Engine::Vector3;

bool IsFinite(const Vector3& v) {
    return Mathf::IsFinite(v.x) && Mathf::IsFinite(v.y) && Mathf::IsFinite(v.z);
}

}  // namespace

Quaternion RotateByFaces::FaceRotation(const Vector3& normal) {
    return Quaternion::FromToRotation(Vector3::Up, normal);
}

void RotateByFaces::Init(Engine::GameObject* objectInstance) {
    const Engine::Ref<Engine::GameObject> instance = objectInstance;
    const Engine::Ref<Engine::MeshFilter> filter = instance->GetComponent<Engine::MeshFilter>();
    const std::vector<Vector3>& normals = filter->mesh().normals();

    // A second Init rebuilds the list but keeps currentFaces; if that index names no face in the
    // new list, the old target stays.
    facesNormals.clear();
    for (const Vector3& n : normals) {
        // A cube stored with 24 vertex normals, four alike per side, ends with 6 entries. Normals
        // that differ in the last bit count as separate faces.
        const bool known = std::any_of(facesNormals.begin(), facesNormals.end(),
                                       [&n](const Vector3& face) { return face.ExactlyEquals(n); });
        if (!known && IsFinite(n)) {
            facesNormals.push_back(n);
        }
    }
    InitFirstAngle();
    onInit.Invoke(GetFacesAmount());
}

void RotateByFaces::InitFirstAngle() {
    if (currentFaces >= 0 && currentFaces < GetFacesAmount()) {
        _targetRotation = FaceRotation(facesNormals[static_cast<std::size_t>(currentFaces)]);
    }
}

void RotateByFaces::RotateNext() {
    // Compared before adding, so that a preset INT_MAX wraps instead of overflowing.
    if (currentFaces >= GetFacesAmount() - 1) {
        currentFaces = 0;
        // At this point the target is still that of the last face; it changes below, before
        // onRotateNext.
        onCicle.Invoke();
    } else {
        ++currentFaces;
    }
    InitFirstAngle();
    onRotateNext.Invoke(currentFaces);
}

void RotateByFaces::OnPhysicsStep() {
    if (!_canRotate || _targetRotation.ExactlyEquals(Quaternion(0, 0, 0, 0))) {
        return;
    }
    const float factor = Engine::Time::fixedDeltaTime() * rotationSpeed;
    if (!(factor > 0.0f)) {
        return;  // No turn for 0, negative or NaN factors.
    }
    // With speed 3 and a step of 0.02 s the factor is 0.06, so the turn slows down as it nears the
    // target.
    transform().SetRotation(Quaternion::Lerp(transform().rotation(), _targetRotation, factor));
}

}  // namespace Core::Movement
