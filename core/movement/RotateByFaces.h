#pragma once

#include <vector>

#include "core/events/EventWithInt.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/GameObject.h"

namespace Core::Movement {

// Turns its own object face by face. Init collects the distinct vertex normals of a mesh (the face
// directions, in order of first appearance); face i's target is the shortest-arc rotation that carries
// world up onto facesNormals[i]. Each physics step, while rotation is enabled, the object's world
// rotation eases towards the target by a normalised lerp with factor step * rotationSpeed (clamped to
// [0, 1]). RotateNext moves to the next face, wrapping to face 0 after the last one.
//
// Until Init (or while currentFaces names no face) there is no target and the object is left as it is.
class RotateByFaces : public Engine::Component {
public:
    int currentFaces = 0;     ///< Index into facesNormals; may be preset to start at another face.
    float rotationSpeed = 3;  ///< Fraction of the remaining turn per second; a NaN factor counts as 0.
    std::vector<Engine::Vector3> facesNormals;
    Engine::Event<> onCicle;                  ///< The index wrapped back to face 0.
    Core::Events::EventWithInt onInit;        ///< From Init, with the number of faces.
    Core::Events::EventWithInt onRotateNext;  ///< From RotateNext, with the new face index.

    // Reads the normals of objectInstance's own mesh (its mesh filter's; throws MissingReferenceError
    // when the object or the filter is missing), keeps each exactly distinct normal once (normals with
    // a non-finite component name no direction and are skipped), sets the target of face currentFaces
    // and invokes onInit. Expects the rotator's own object or a descendant.
    void Init(Engine::GameObject* objectInstance);
    // Target of face currentFaces; no change when the index names no face. Fires no hook.
    void InitFirstAngle();
    // currentFaces + 1, or 0 (then onCicle) when that is past the last face; then the new target, then
    // onRotateNext. With no faces a call from index 0 wraps: the index stays 0 and both hooks fire.
    void RotateNext();
    void EnableRotation() { _canRotate = true; }
    void DisableRotation() { _canRotate = false; }
    int GetFacesAmount() const { return static_cast<int>(facesNormals.size()); }
    int GetCurrentFace() const { return currentFaces; }

    // The rotation the object is turned towards; all components 0 while unset.
    Engine::Quaternion TargetRotation() const { return _targetRotation; }
    // The shortest-arc rotation from world up onto `normal` (Identity for a zero normal; for straight
    // down, a half turn about an axis perpendicular to up).
    static Engine::Quaternion FaceRotation(const Engine::Vector3& normal);

    void OnPhysicsStep() override;

private:
    Engine::Quaternion _targetRotation{0, 0, 0, 0};
    bool _canRotate = true;
};

}  // namespace Core::Movement
