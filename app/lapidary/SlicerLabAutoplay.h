#pragma once

#include <functional>
#include <ostream>

#include "engine/app/Application.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"

// Self-play of the SlicerLab scene: uses every slicing tool as a developer at the mouse and keyboard
// would, acting only through the input state, and prints one JSON line per action on `out`:
//   {"tool":"MouseClickCut","target":"Box","objects":N,"triangles":T}
// with the number of scene objects and the target's triangle count after the action. In order: a click
// on the "Safe" floor (ignored) and one on the side of "Box" (a horizontal cut) with MouseClickCut, a line
// drawn across "Sphere" with DrawCut, three TestCutterV3 crops of "Crop Stone" with the knife raised
// after each, and three MeshAutoTriangles steps of "Triangle Viewer". Loads the scene first when another
// one is active. Takes a fixed number of frames and plays the same way every time.
class SlicerLabAutoplay {
public:
    SlicerLabAutoplay(Engine::Application& app, std::ostream& out);

    // Call before every frame. Throws std::runtime_error when the scene cannot be loaded or lacks an
    // object the play needs.
    void BeforeFrame();
    bool Done() const { return _done; }

private:
    void WriteScript();
    // Presses a key for one frame; `then` runs in the frame after the press, when the tools have acted.
    void PressKey(int key, std::function<void()> then = {});
    void ClickAt(const char* object, const Engine::Vector3& offset, const char* tool, const char* target);
    void DragAcross(const char* object, const Engine::Vector3& from, const Engine::Vector3& to);
    void Report(const char* tool, const char* target);
    Engine::GameObject& Find(const char* name) const;
    // Screen position of a point given relative to an object's position.
    Engine::Vector2 ScreenOf(const char* object, const Engine::Vector3& offset) const;

    Engine::Application& _app;
    std::ostream& _out;
    Engine::ScriptedInput _script;
    bool _loadRequested = false;
    bool _scripted = false;
    bool _done = false;
};
