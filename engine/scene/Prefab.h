#pragma once

#include <functional>
#include <string>

namespace Engine {

class GameObject;

// A template object: a named factory of a hierarchy. `build` receives the new root (already named after
// the template) and sets up its local pose, components and children. Instances are made with
// World::Instantiate.
struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;
};

}  // namespace Engine
