/*
 * Keeps an object's active flag and component list, and notifies the world when a component is
 * attached or the object may have become active.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/World.h"

namespace Engine {

GameObject::GameObject(World& world, std::string objectName) : _world(world), _transform(*this) {
    name = std::move(objectName);
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &_transform; t != nullptr; t = t->parent()) {
        if (!t->gameObject()._activeSelf) {
            return false;
        }
    }
    return true;
}

// Activation is reported even if an inactive ancestor still keeps this object inactive in the
// hierarchy.
void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    if (active) {
        _world.OnObjectActivated();
    }
}

// The back pointer is set before the world sees the component, whose accessors dereference it.
void GameObject::Attach(std::unique_ptr<Component> component) {
    component->_gameObject = this;
    Component* raw = component.get();
    _components.push_back(std::move(component));
    _world.RegisterComponent(*raw);
}

void GameObject::OnHierarchyChanged() {
    if (activeInHierarchy()) {
        _world.OnObjectActivated();
    }
}

}  // namespace Engine
