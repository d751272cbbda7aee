#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class World;

// Scenes by name. A scene is a builder function that creates the scene's objects in the world.
class SceneRegistry {
public:
    using Builder = std::function<void(World&)>;

    // Registers or replaces the scene `name`.
    void Register(std::string name, Builder builder);
    // The builder of `name`, or nullptr when no such scene exists.
    const Builder* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Builder, std::less<>> _builders;
};

}  // namespace Engine
