/*
 * Stores only the pose relative to the parent and works out world values by walking up the parent
 * links on each call. World setters go the other way: they convert the wanted world value into the
 * parent's space and store the local result. Because nothing is cached, moving a parent moves its
 * whole subtree at once, and reparenting must read the old world pose before it touches the links.
 * The parent pointer and the parent's child list describe the same link and have to change
 * together.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace Engine {

namespace {
// A zero divisor yields 0 for that axis instead of infinity or NaN, so an object flattened on one
// axis still gives finite local coordinates.
Vector3 SafeDivide(const Vector3& a, const Vector3& b) {
    auto div = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
    return Vector3(div(a.x, b.x), div(a.y, b.y), div(a.z, b.z));
}
}  // namespace

void Transform::SetLocalRotation(const Quaternion& q) {
    _localRotation = q.Normalized();
}

Vector3 Transform::localEulerAngles() const {
    return _localRotation.EulerAngles();
}

void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    _localRotation = Quaternion::Euler(degrees.x, degrees.y, degrees.z);
}

Vector3 Transform::position() const {
    return _parent == nullptr ? _localPosition : _parent->TransformPoint(_localPosition);
}

void Transform::SetPosition(const Vector3& p) {
    _localPosition = _parent == nullptr ? p : _parent->InverseTransformPoint(p);
}

Quaternion Transform::rotation() const {
    return _parent == nullptr ? _localRotation : _parent->rotation() * _localRotation;
}

// Solves world = parent * local for local, hence the inverse on the left. Normalizing stops
// rounding errors from building up over repeated updates.
void Transform::SetRotation(const Quaternion& q) {
    _localRotation = (_parent == nullptr ? q : Quaternion::Inverse(_parent->rotation()) * q).Normalized();
}

Vector3 Transform::eulerAngles() const {
    return rotation().EulerAngles();
}

void Transform::SetEulerAngles(const Vector3& degrees) {
    SetRotation(Quaternion::Euler(degrees.x, degrees.y, degrees.z));
}

Vector3 Transform::lossyScale() const {
    return _parent == nullptr ? _localScale : Vector3::Scale(_parent->lossyScale(), _localScale);
}

Vector3 Transform::right() const {
    return rotation() * Vector3(1, 0, 0);
}
Vector3 Transform::up() const {
    return rotation() * Vector3(0, 1, 0);
}
Vector3 Transform::forward() const {
    return rotation() * Vector3(0, 0, 1);
}

// The parent's matrix stands on the left, so a point goes through the local pose first and the
// ancestors after it.
Matrix4x4 Transform::localToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    return _parent == nullptr ? local : _parent->localToWorldMatrix() * local;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    return localToWorldMatrix().Inverse();
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return localToWorldMatrix().MultiplyPoint3x4(p);
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // Undo each level explicitly: exact for any scale and no matrix inverse.
    const Vector3 inParent = _parent == nullptr ? p : _parent->InverseTransformPoint(p);
    // Undoes translation, rotation and scale in the reverse of the order they were applied. With
    // position (10,0,0), no rotation and scale 2, the point (14,0,0) becomes 4 after the
    // subtraction and 2 after the division.
    return SafeDivide(Quaternion::Inverse(_localRotation) * (inParent - _localPosition), _localScale);
}

// Applies rotation only; position and scale have no effect on a direction.
Vector3 Transform::TransformDirection(const Vector3& d) const {
    return rotation() * d;
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return Quaternion::Inverse(rotation()) * d;
}

// Multiplying the delta on the right turns about the object's own axes, on the left about the
// world axes. Swapping the operands would swap the two meanings.
void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    const Quaternion delta = Quaternion::Euler(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z);
    if (relativeTo == Space::Self) {
        SetLocalRotation(_localRotation * delta);
    } else {
        SetRotation(delta * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float angleDegrees, Space relativeTo) {
    const Quaternion delta = Quaternion::AngleAxis(angleDegrees, axis);
    if (relativeTo == Space::Self) {
        SetLocalRotation(_localRotation * delta);
    } else {
        SetRotation(delta * rotation());
    }
}

// A Self offset is turned but not scaled, so it counts in world units even under a scaled parent.
void Transform::Translate(const Vector3& offset, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    const Vector3 dir = worldTarget - position();
    // A target at the object's own position gives no direction, so the rotation is left as it is.
    if (dir.SqrMagnitude() > 0.0f) {
        SetRotation(Quaternion::LookRotation(dir, worldUp));
    }
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->_parent != nullptr) {
        t = t->_parent;
    }
    return *t;
}

// A transform counts as a child of itself; SetParent relies on this to refuse an object as its own
// parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->_parent) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

bool Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == _parent) {
        return true;
    }
    if (newParent != nullptr && newParent->IsChildOf(*this)) {
        return false;
    }
    // Read before the links change, since these values come from the old parent chain.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    if (_parent != nullptr) {
        _parent->DetachChild(this);
    }
    _parent = newParent;
    if (_parent != nullptr) {
        _parent->_children.push_back(this);
    }
    // The setters convert through _parent, so the new link must already be in place. A world scale
    // of 6 under a parent scale of 3 is stored as 2.
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        _localScale = _parent == nullptr ? worldScale : SafeDivide(worldScale, _parent->lossyScale());
    }
    _owner.OnHierarchyChanged();
    return true;
}

// Removes only the parent's side of the link; the child's _parent is left for the caller to deal
// with.
void Transform::DetachChild(Transform* child) {
    std::erase(_children, child);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    return _children[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* child : _children) {
        if (child->_owner.name == childName) {
            return child;
        }
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (_parent == nullptr) {
        return 0;
    }
    const auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

}  // namespace Engine
