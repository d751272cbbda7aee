#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace Engine {

class World;

// A scene node: name, tag, layer, active flag, transform and components. Owned by its World;
// create with World::CreateObject or World::Instantiate, remove with World::Destroy.
class GameObject final : public Object {
public:
    GameObject(World& world, std::string objectName);
    ~GameObject() override;

    std::string tag = "Untagged";
    int layer = 0;  ///< Index of a named layer (see Layers).

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    World& world() const { return _world; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool IsDestroyPending() const { return _destroyPending; }
    bool IsPersistent() const { return _persistent; }

    // Adds a component of type T constructed from args; OnCreate follows as described in Component.
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->_destroyPending) {
                return t;
            }
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->_destroyPending) {
                found.push_back(t);
            }
        }
        return found;
    }

    // This object first, then its descendants depth first; inactive objects are skipped unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (includeInactive || activeInHierarchy()) {
            if (T* t = GetComponent<T>()) {
                return t;
            }
        }
        for (Transform* child : _transform.children()) {
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }

    template <class T>
    T* GetComponentInParent() {
        for (Transform* t = &_transform; t != nullptr; t = t->parent()) {
            if (T* c = t->gameObject().GetComponent<T>()) {
                return c;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

private:
    friend class World;
    friend class Transform;

    void Attach(std::unique_ptr<Component> component);
    void OnHierarchyChanged();

    World& _world;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _destroyPending = false;
    bool _persistent = false;
};

}  // namespace Engine
