/*
 * Reads and edits the layer names of the current EngineContext, where a layer's index is both its
 * array position and its bit in a mask.
 */
#include "engine/scene/Layers.h"

#include "engine/platform/EngineContext.h"

namespace Engine {

Layers::Layers() : _names{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"} {}

std::array<std::string, Layers::kCount>& Layers::Names() {
    return EngineContext::Current().layers.GetOrCreate()._names;
}

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty string, so without this check an empty name would match the
    // first of them, initially layer 3.
    if (name.empty()) {
        return -1;
    }
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i) {
        if (names[static_cast<std::size_t>(i)] == name) {
            return i;
        }
    }
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) {
        return {};
    }
    return Names()[static_cast<std::size_t>(layer)];
}

bool Layers::Define(int layer, std::string_view name) {
    if (layer < 0 || layer >= kCount) {
        return false;
    }
    // Giving a layer the name it already has succeeds, and an empty name is found nowhere, so it
    // clears the layer's name.
    const int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) {
        return false;
    }
    Names()[static_cast<std::size_t>(layer)] = std::string(name);
    return true;
}

unsigned Layers::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view n : names) {
        const int layer = NameToLayer(n);
        if (layer >= 0) {
            // With the built-in names, "Default" and "UI" set bits 0 and 5: 1 + 32 = 33.
            mask |= 1u << static_cast<unsigned>(layer);
        }
    }
    return mask;
}

}  // namespace Engine
