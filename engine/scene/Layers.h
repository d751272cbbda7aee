#pragma once

#include <array>
#include <string>
#include <string_view>

namespace Engine {

// The 32 named layers of the game. Layers 0-5 are built in ("Default", "TransparentFX",
// "Ignore Raycast", 3 unnamed, "Water", "UI"); content names the others with Define.
// The names are the current EngineContext's: the static functions reach its instance.
class Layers {
public:
    static constexpr int kCount = 32;

    // The built-in names (the engine context makes the instance on first use).
    Layers();

    // Index of the layer with this name, or -1.
    static int NameToLayer(std::string_view name);
    // Name of the layer, empty when unnamed or out of range.
    static std::string LayerToName(int layer);
    // Names a layer; false when the index is out of range or the name is used by another layer.
    static bool Define(int layer, std::string_view name);
    // Bit mask of the named layers; unknown names add nothing.
    static unsigned GetMask(std::initializer_list<std::string_view> names);

private:
    static std::array<std::string, kCount>& Names();

    std::array<std::string, kCount> _names;
};

}  // namespace Engine
