/*
 * Drives the game loop and owns the objects, while components are tracked through plain pointers
 * in three lists: all of them, those waiting for OnCreate and those waiting for OnStart. A new
 * component enters the first two, moves to the start list when it is created, and gets per-frame
 * hooks once started. Destruction only sets marks; ProcessDestroys later runs OnDestroy, clears
 * the pointers from the lists and then frees the owners. Scene loads reuse both mechanisms: mark
 * the old roots, process them, build the new scene with creation held back, then flush.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/input/InputState.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/Log.h"

namespace Engine {

// Remembers the world it replaces so the destructor can make that one current again.
World::World() : _previousCurrent(EngineContext::Current().world) {
    EngineContext::Current().world = this;
}

World::~World() {
    // Tear down in reverse creation order so children and late objects go first.
    _scheduler.Clear();
    // These lists point into components owned by the objects, so they are emptied before the
    // objects are freed.
    _components.clear();
    _pendingCreate.clear();
    _pendingStart.clear();
    while (!_objects.empty()) {
        _objects.pop_back();
    }
    EngineContext& context = EngineContext::Current();
    // If a newer world has taken over as current, it stays current.
    if (context.world == this) {
        context.world = _previousCurrent;
    }
}

World* World::Current() {
    return EngineContext::Current().world;
}

// --- Objects ---------------------------------------------------------------------------------------

GameObject& World::CreateObject(std::string name, Transform* parent) {
    _objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *_objects.back();
    if (parent != nullptr) {
        object.transform().SetParent(parent, false);
    }
    return object;
}

// While _buildDepth is above 0, new components are only queued. OnCreate therefore sees the
// finished instance, with all its components and already under its parent. Nested calls from a
// prefab's build leave the flush to the outermost one.
GameObject& World::Instantiate(const Prefab& prefab, Transform* parent) {
    ++_buildDepth;
    GameObject* root = nullptr;
    try {
        root = &CreateObject(prefab.name);
        if (prefab.build) {
            prefab.build(*root);
        }
    } catch (...) {
        // The depth has to drop on failure too; otherwise FlushCreates would return early from
        // then on and no component would be created again.
        --_buildDepth;
        throw;
    }
    --_buildDepth;
    if (parent != nullptr) {
        root->transform().SetParent(parent, false);
    }
    FlushCreates();
    return *root;
}

GameObject& World::Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    // This extra level holds back the flush inside the inner Instantiate, so OnCreate runs with
    // the final position and rotation rather than the template's.
    ++_buildDepth;
    GameObject* root = nullptr;
    try {
        root = &Instantiate(prefab, parent);
        root->transform().SetPosition(position);
        root->transform().SetRotation(rotation);
    } catch (...) {
        --_buildDepth;
        throw;
    }
    --_buildDepth;
    FlushCreates();
    return *root;
}

// Marks the whole subtree and its components; nothing is freed here, so references stay valid
// until ProcessDestroys.
void World::MarkForDestroy(GameObject& object) {
    object._destroyPending = true;
    for (auto& c : object._components) {
        c->_destroyPending = true;
    }
    for (Transform* child : object.transform().children()) {
        MarkForDestroy(child->gameObject());
    }
}

void World::Destroy(GameObject& object) {
    if (object._destroyPending) {
        return;
    }
    MarkForDestroy(object);
    _destroysPending = true;
}

void World::Destroy(Component& component) {
    component._destroyPending = true;
    _destroysPending = true;
}

// ApplySceneLoad looks at the flag on root objects only, so a child is detached first, keeping its
// world pose.
void World::DontDestroyOnLoad(GameObject& object) {
    if (object.transform().parent() != nullptr) {
        object.transform().SetParent(nullptr, true);
    }
    object._persistent = true;
}

GameObject* World::Find(std::string_view name) const {
    for (const auto& o : _objects) {
        if (!o->_destroyPending && o->name == name && o->activeInHierarchy()) {
            return o.get();
        }
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& o : _objects) {
        if (!o->_destroyPending && o->tag == tag && o->activeInHierarchy()) {
            return o.get();
        }
    }
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (const auto& o : _objects) {
        if (!o->_destroyPending && o->tag == tag && o->activeInHierarchy()) {
            found.push_back(o.get());
        }
    }
    return found;
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : _objects) {
        if (!o->_destroyPending && o->transform().parent() == nullptr) {
            roots.push_back(o.get());
        }
    }
    return roots;
}

// --- Component lifecycle ---------------------------------------------------------------------------

void World::RegisterComponent(Component& component) {
    _components.push_back(&component);
    _pendingCreate.push_back(&component);
    if (_buildDepth == 0) {
        FlushCreates();
    }
}

void World::FlushCreates() {
    if (_buildDepth > 0) {
        return;
    }
    // Index loop: OnCreate may add components, which join this pass.
    for (std::size_t i = 0; i < _pendingCreate.size(); ++i) {
        Component* c = _pendingCreate[i];
        if (c == nullptr) {
            continue;
        }
        // Destroyed before it was created: it is dropped without OnCreate, and since _created
        // stays false it gets no OnDestroy either.
        if (c->_destroyPending) {
            _pendingCreate[i] = nullptr;
            continue;
        }
        // Stays in the queue; OnObjectActivated flushes again.
        if (!c->gameObject().activeInHierarchy()) {
            continue;
        }
        // The slot is cleared before the call because OnCreate can add components and so re-enter
        // this function, which would otherwise create this one twice. Queuing the start first puts
        // this component ahead of those its OnCreate adds.
        _pendingCreate[i] = nullptr;
        c->_created = true;
        _pendingStart.push_back(c);
        Call(*c, "OnCreate", [c] { c->OnCreate(); });
    }
    std::erase(_pendingCreate, nullptr);
}

// Looks at both queues, since a component still waiting for OnCreate has its OnStart ahead of it
// as well.
bool World::StartsPending() const {
    const auto waiting = [](const Component* c) {
        return c != nullptr && !c->_destroyPending && c->isActiveAndEnabled();
    };
    return std::any_of(_pendingCreate.begin(), _pendingCreate.end(), waiting) ||
           std::any_of(_pendingStart.begin(), _pendingStart.end(), waiting);
}

// The size is read again on each turn, so components that an OnStart adds to active objects are
// created and started in this same pass. Disabled or inactive ones remain queued for a later pass.
void World::RunStarts() {
    FlushCreates();
    for (std::size_t i = 0; i < _pendingStart.size(); ++i) {
        Component* c = _pendingStart[i];
        if (c == nullptr) {
            continue;
        }
        if (c->_destroyPending) {
            _pendingStart[i] = nullptr;
            continue;
        }
        if (!c->isActiveAndEnabled()) {
            continue;
        }
        _pendingStart[i] = nullptr;
        c->_started = true;
        Call(*c, "OnStart", [c] { c->OnStart(); });
    }
    std::erase(_pendingStart, nullptr);
}

template <class F>
void World::ForEachRunning(const char* hook, F&& fn) {
    // Components added during the pass are not visited: they have not started yet.
    const std::size_t count = _components.size();
    // Goes by index because a hook may add components, and growing the vector would invalidate
    // iterators.
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        if (c->_started && c->isActiveAndEnabled()) {
            Call(*c, hook, [&fn, c] { fn(*c); });
        }
    }
}

// Tests _created rather than _started, so contact and trigger hooks can reach a component before
// its OnStart.
template <class F>
void World::SendToObject(GameObject& target, const char* hook, F&& fn) {
    if (target._destroyPending) {
        return;
    }
    const std::size_t count = target._components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = target._components[i].get();
        if (c->_created && c->isActiveAndEnabled()) {
            Call(*c, hook, [&fn, c] { fn(*c); });
        }
    }
}

void World::SendContactBegin(GameObject& target, const Collision& collision) {
    SendToObject(target, "OnContactBegin", [&](Component& c) { c.OnContactBegin(collision); });
}

void World::SendContactStay(GameObject& target, const Collision& collision) {
    SendToObject(target, "OnContactStay", [&](Component& c) { c.OnContactStay(collision); });
}

void World::SendContactEnd(GameObject& target, const Collision& collision) {
    SendToObject(target, "OnContactEnd", [&](Component& c) { c.OnContactEnd(collision); });
}

void World::SendTriggerEnter(GameObject& target, GameObject& other) {
    SendToObject(target, "OnTriggerEnter", [&](Component& c) { c.OnTriggerEnter(other); });
}

void World::LogFailure(Component& component, const char* hook, const char* what) {
    const std::string objectName = component._gameObject != nullptr ? component._gameObject->name : "?";
    Log::Error(Log::Format("{0}: {1} failed: {2}", objectName, hook, what));
}

// --- Destruction -----------------------------------------------------------------------------------

void World::ProcessDestroys() {
    // OnDestroy may destroy further objects: repeat until nothing new is pending.
    while (_destroysPending) {
        _destroysPending = false;
        std::vector<Component*> dying;
        for (Component* c : _components) {
            if (c->_destroyPending) {
                dying.push_back(c);
            }
        }
        // Works on a copy of the list, as OnDestroy may add components to _components. Those whose
        // OnCreate never ran are skipped.
        for (Component* c : dying) {
            if (c->_created) {
                c->_created = false;  // OnDestroy runs once
                Call(*c, "OnDestroy", [c] { c->OnDestroy(); });
            }
        }
        // Nothing is freed while new marks keep appearing. If A's OnDestroy destroys B, the second
        // round collects both, calls only B because A's _created is already false, and then frees
        // the two together.
        if (_destroysPending) {
            continue;
        }
        auto isDying = [](const Component* c) { return c != nullptr && c->_destroyPending; };
        std::erase_if(_components, isDying);
        std::erase_if(_pendingCreate, isDying);
        std::erase_if(_pendingStart, isDying);

        // Unlink dying subtrees from surviving parents, then drop the dying objects and components.
        for (auto& o : _objects) {
            Transform* parent = o->transform().parent();
            // Only the top of a dying subtree needs unlinking, because everything below it goes
            // too. A surviving parent would otherwise keep a pointer to a freed child.
            if (o->_destroyPending && parent != nullptr && !parent->gameObject()._destroyPending) {
                parent->DetachChild(&o->transform());
            }
        }
        // Handles components destroyed singly; those of dying objects go with their owner.
        for (auto& o : _objects) {
            if (!o->_destroyPending) {
                std::erase_if(o->_components,
                              [](const std::unique_ptr<Component>& c) { return c->_destroyPending; });
            }
        }
        // Children before parents: objects are created after their parents, so go from the back.
        for (std::size_t i = _objects.size(); i-- > 0;) {
            if (_objects[i]->_destroyPending) {
                // Erasing shifts only entries already visited: removing index 3 of 5 moves the
                // last one to 3, and the loop goes on at 2.
                _objects.erase(_objects.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
}

// --- Scenes ----------------------------------------------------------------------------------------

bool World::LoadScene(std::string_view name) {
    if (!_scenes.Contains(name)) {
        Log::Error(Log::Format("Scene \"{0}\" does not exist; staying in \"{1}\"", name, _activeScene));
        return false;
    }
    // A later request in the same frame replaces this one.
    _requestedScene = std::string(name);
    return true;
}

bool World::LoadSceneNow(std::string_view name) {
    // Loading frees objects and components at once, which would break the loops in Frame that are
    // still walking them.
    if (_inFrame) {
        throw std::logic_error("World::LoadSceneNow called inside a frame; use LoadScene");
    }
    const SceneRegistry::Builder* builder = _scenes.Find(name);
    if (builder == nullptr) {
        Log::Error(Log::Format("Scene \"{0}\" does not exist", name));
        return false;
    }
    ApplySceneLoad(*builder, std::string(name));
    return true;
}

void World::ApplySceneLoad(const SceneRegistry::Builder& builder, std::string name) {
    for (auto& o : _objects) {
        // Destroying a root marks its children as well, so only roots are examined, and a
        // persistent root keeps its whole subtree.
        if (o->transform().parent() == nullptr && !o->_persistent) {
            Destroy(*o);
        }
    }
    // The old scene's OnDestroy hooks run while _activeScene still holds the old name.
    ProcessDestroys();
    _activeScene = std::move(name);
    _clock.MarkLevelLoad();
    ++_buildDepth;
    try {
        builder(*this);
    } catch (const std::exception& e) {
        // Whatever was built before the failure stays in the world and is created by the flush
        // below.
        Log::Error(Log::Format("Scene \"{0}\" failed to build: {1}", _activeScene, e.what()));
    }
    --_buildDepth;
    FlushCreates();
    // Completes removals requested by the builder or by an OnCreate.
    ProcessDestroys();
}

// --- Frame -----------------------------------------------------------------------------------------

void World::Frame(double deltaSeconds) {
    _inFrame = true;
    _clock.BeginFrame(deltaSeconds);
    RunStarts();
    // Each step and its contacts read the input's step view, which keeps what frames without a step saw.
    InputState& input = EngineContext::Current().input.GetOrCreate();
    while (_clock.BeginPhysicsStep()) {
        input.BeginPhysicsStep();
        // Repeated for each step so that components added during the previous step are started
        // before this one's hook.
        RunStarts();
        ForEachRunning("OnPhysicsStep", [](Component& c) { c.OnPhysicsStep(); });
        if (_physics) {
            // A failing backend is caught here so that the clock and the input still leave the
            // step.
            try {
                _physics->Step(*this, _clock.FixedDeltaTime());
            } catch (const std::exception& e) {
                Log::Error(Log::Format("physics step failed: {0}", e.what()));
            }
        }
        _clock.EndPhysicsStep();
        input.EndPhysicsStep();
    }
    // Lets components added in the last physics step start in time for this frame's OnFrame.
    RunStarts();
    ForEachRunning("OnFrame", [](Component& c) { c.OnFrame(); });
    _scheduler.ResumeDue(
        [this](Component& owner, const std::function<void()>& then) { Call(owner, "routine", then); });
    // Comes after hooks and routines, so objects they destroy are gone by the end of this frame.
    ProcessDestroys();
    if (_requestedScene) {
        // The request is taken out before loading, so a LoadScene call made by the builder or an
        // OnCreate is kept for the next frame.
        const std::string name = std::move(*_requestedScene);
        _requestedScene.reset();
        if (const SceneRegistry::Builder* builder = _scenes.Find(name)) {
            ApplySceneLoad(*builder, name);
        }
    }
    _inFrame = false;
}

}  // namespace Engine
