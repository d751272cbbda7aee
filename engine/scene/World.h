#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Clock.h"
#include "engine/scene/Collision.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/PhysicsBackend.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/Scheduler.h"

namespace Engine {

// Owns every scene object of the running game, the clock, the deferred routines and scene loading,
// and runs one frame per call of Frame (never blocks: the browser calls it once per animation frame).
// The frame order is documented in Component.h. Single-threaded.
//
// The most recently constructed world that is still alive is World::Current() (kept by the current
// EngineContext); the static facades (Time, SceneManager, Physics) read it.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();

    // --- Objects -------------------------------------------------------------------------------------
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // An instance of the template under parent; the template's local pose is kept relative to parent.
    // OnCreate of the new components has run when this returns (if the instance is active).
    GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    // As above, then placed at the given world position and rotation.
    GameObject& Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    // Removes the object with its children at the end of the frame (the next frame's end when called
    // outside a frame; a scene load also completes pending removals).
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Keeps the object's whole hierarchy through scene loads; a child is first moved to the scene root.
    void DontDestroyOnLoad(GameObject& object);

    // First active object with this name, in creation order; nullptr when none.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType() const {
        for (const auto& o : _objects) {
            if (!o->_destroyPending && o->activeInHierarchy()) {
                if (T* t = o->GetComponent<T>()) {
                    return t;
                }
            }
        }
        return nullptr;
    }
    std::vector<GameObject*> RootObjects() const;
    std::size_t ObjectCount() const { return _objects.size(); }

    // --- Scenes --------------------------------------------------------------------------------------
    SceneRegistry& Scenes() { return _scenes; }
    const SceneRegistry& Scenes() const { return _scenes; }
    // Requests the scene, replacing the current one (objects kept alive excepted) at the end of the
    // frame. An unknown name is logged and the current scene stays; returns false then.
    bool LoadScene(std::string_view name);
    // Loads at once; only outside Frame (start-up, tests). Returns false for an unknown name.
    bool LoadSceneNow(std::string_view name);
    const std::string& ActiveSceneName() const { return _activeScene; }

    // --- Loop ----------------------------------------------------------------------------------------
    void Frame(double deltaSeconds);
    bool InFrame() const { return _inFrame; }
    // True while an active, enabled component waits for its OnStart (for example in the frame a scene
    // was loaded, which starts at the next frame): a drawing of the world now would show it unready.
    bool StartsPending() const;
    Clock& GetClock() { return _clock; }
    const Clock& GetClock() const { return _clock; }
    Scheduler& Routines() { return _scheduler; }
    void SetPhysics(std::unique_ptr<PhysicsBackend> physics) { _physics = std::move(physics); }
    PhysicsBackend* Physics() const { return _physics.get(); }

    // --- Contacts, for the physics backend ----------------------------------------------------------
    void SendContactBegin(GameObject& target, const Collision& collision);
    void SendContactStay(GameObject& target, const Collision& collision);
    void SendContactEnd(GameObject& target, const Collision& collision);
    void SendTriggerEnter(GameObject& target, GameObject& other);

    // Runs fn on behalf of component's hook `hook`; an exception is logged with the object's name and
    // the hook, and swallowed.
    template <class F>
    void Call(Component& component, const char* hook, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            LogFailure(component, hook, e.what());
        } catch (...) {
            LogFailure(component, hook, "unknown exception");
        }
    }

private:
    friend class GameObject;

    void RegisterComponent(Component& component);
    void OnObjectActivated() { FlushCreates(); }
    void FlushCreates();
    void RunStarts();
    template <class F>
    void ForEachRunning(const char* hook, F&& fn);
    template <class F>
    void SendToObject(GameObject& target, const char* hook, F&& fn);
    void MarkForDestroy(GameObject& object);
    void ProcessDestroys();
    void ApplySceneLoad(const SceneRegistry::Builder& builder, std::string name);
    void LogFailure(Component& component, const char* hook, const char* what);

    Clock _clock;
    Scheduler _scheduler{_clock};
    SceneRegistry _scenes;
    std::unique_ptr<PhysicsBackend> _physics;

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Component*> _components;  ///< Every live component, in creation order.
    std::vector<Component*> _pendingCreate;
    std::vector<Component*> _pendingStart;
    bool _destroysPending = false;

    std::string _activeScene;
    std::optional<std::string> _requestedScene;
    int _buildDepth = 0;
    bool _inFrame = false;
    World* _previousCurrent = nullptr;
};

}  // namespace Engine
