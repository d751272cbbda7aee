#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace Engine {

class Component;
class GameObject;

struct ContactPoint {
    Vector3 point;         ///< World position of the contact.
    Vector3 normal;        ///< World normal, pointing from the other object towards this one.
    float separation = 0;  ///< Metres, negative when penetrating.
};

// What a contact callback receives: the other object of the contact and where they touch.
struct Collision {
    GameObject* gameObject = nullptr;  ///< The other object.
    Component* collider = nullptr;     ///< The other object's collider, when the physics layer knows it.
    std::vector<ContactPoint> contacts;
    Vector3 relativeVelocity;
};

}  // namespace Engine
