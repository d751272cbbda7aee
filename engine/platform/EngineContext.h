#pragma once

#include <memory>

#include "engine/platform/FileSystem.h"
#include "engine/platform/LogSink.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Random.h"
#include "engine/platform/SaveStatus.h"
#include "engine/platform/Vibrator.h"

namespace Engine {

// Defined by the layers above this one; the context holds them without knowing them.
class DataDirectoryLock;
class InputState;
class World;
class Assets;
class Layers;
class DebugDraw;
class UiState;
class AudioSystem;
class RenderSystem;
class AnalyticsReporter;

// The engine's process-wide state in one owned place. The static facades (Platform, Random, Log,
// Input, Assets, Layers, Time, SceneManager, Physics, Screen, DebugDraw, AudioSystem::Current,
// AnalyticsReporter::Shared, the canvas and event-system lookups) read the current context and nothing else.
//
// Constructing a context makes it current until it is destroyed; contexts nest and are destroyed in
// reverse order (a test's fixture holds one, so every test starts from a fresh engine). With none
// alive, the facades use the process's own context, made on first use.
//
// This is the lowest layer that has state, so it cannot name the types of the layers above it in
// full: each of those is a Slot, an owned object created and deleted by code of the layer that
// defines it (its facade creates it on first use). The context destroys the slots in reverse layer
// order, highest first, while it is still current, and the platform services last.
//
// The window, renderer and audio backends join the same way: a forward declaration here, a Slot
// below between `ui` and `analytics` (they sit above the scene and ui layers), filled by the app
// when it opens the window, and each backend's facade reads its slot.
class EngineContext {
public:
    // An object of a type this layer only declares; owned, deleted by the deleter its creator chose.
    template <class T>
    class Slot {
    public:
        T* Get() const { return _object.get(); }
        // The object, default-constructed on first use. Call only where T is a complete type.
        T& GetOrCreate() {
            if (!_object) {
                _object = Owned(new T(), Deleter([](T* object) { delete object; }));
            }
            return *_object;
        }
        void Reset() { _object.reset(); }
        // Installs `object` (null: none) and hands back the previous one. Call only where T is complete.
        std::unique_ptr<T> Exchange(std::unique_ptr<T> object) {
            std::unique_ptr<T> previous(_object.release());
            _object = Owned(object.release(), Deleter([](T* o) { delete o; }));
            return previous;
        }

    private:
        struct Deleter {
            Deleter() noexcept : destroy(nullptr) {}
            explicit Deleter(void (*d)(T*)) noexcept : destroy(d) {}
            void operator()(T* object) const { destroy(object); }
            void (*destroy)(T*);
        };
        using Owned = std::unique_ptr<T, Deleter>;
        Owned _object;
    };

    EngineContext();
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    // The innermost living context, else the process's own.
    static EngineContext& Current();

    // While it lives, `context` is the current one (a second game shown in place of the first); the one
    // current before is again afterwards. A context constructed or destroyed inside the scope goes with it.
    class Use {
    public:
        explicit Use(EngineContext& context);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        EngineContext* _previous;
    };

    // --- Platform layer (this one) -------------------------------------------------------------------
    // Null until set or first used; Platform installs its in-memory defaults then.
    std::unique_ptr<FileSystem> files;
    std::unique_ptr<PreferenceStore> preferences;
    std::unique_ptr<Vibrator> vibration;
    Random random;
    // Seen, not owned: the caller keeps it alive while installed; nullptr means stderr.
    LogSink* logSink = nullptr;
    // Failed saves of this run and the notice for the player.
    SaveStatus saves;
    // The lock on the data directory the services write under; released after them.
    Slot<DataDirectoryLock> dataLock;

    // --- Input layer ----------------------------------------------------------------------------------
    Slot<InputState> input;

    // --- Scene layer ----------------------------------------------------------------------------------
    // Seen, not owned: the most recently constructed world still alive (its owner keeps it).
    World* world = nullptr;
    Slot<Assets> assets;
    Slot<Layers> layers;

    // --- Render and ui layers -------------------------------------------------------------------------
    Slot<DebugDraw> debugDraw;
    Slot<UiState> ui;

    // --- Presentation: the renderer and its backend (engine/render; the GL backend joins it) -------
    Slot<RenderSystem> render;

    // --- Audio layer ----------------------------------------------------------------------------------
    Slot<AudioSystem> audio;

    // --- Analytics layer ------------------------------------------------------------------------------
    Slot<AnalyticsReporter> analytics;

private:
    struct ProcessTag {};
    explicit EngineContext(ProcessTag);

    // Drops the log sink, then resets the slots in reverse layer order, highest first.
    void DestroyState();

    EngineContext* _previous = nullptr;
    bool _installed = false;
};

}  // namespace Engine
