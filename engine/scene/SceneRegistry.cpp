/*
 * Keeps scene builders in a map sorted by name, which is also the order Names returns.
 */
#include "engine/scene/SceneRegistry.h"

namespace Engine {

void SceneRegistry::Register(std::string name, Builder builder) {
    _builders[std::move(name)] = std::move(builder);
}

// The pointer leads into the map: registering other scenes leaves it valid, while re-registering
// this name replaces the builder it points to.
const SceneRegistry::Builder* SceneRegistry::Find(std::string_view name) const {
    const auto it = _builders.find(name);
    return it == _builders.end() ? nullptr : &it->second;
}

std::vector<std::string> SceneRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : _builders) {
        names.push_back(name);
    }
    return names;
}

}  // namespace Engine
