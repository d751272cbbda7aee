#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/platform/EngineContext.h"

namespace Engine {

// The game's built-in authored assets (materials, templates, data assets), by type and name. Content
// registers them at start-up; saved files refer to them by name, so a name must keep meaning the same
// asset across runs. Shared ownership: whoever holds an asset keeps it alive. The table is the current
// EngineContext's: the static functions reach its instance.
class Assets {
public:
    // An empty table (the engine context makes the instance on first use).
    Assets() = default;

    // Registers or replaces the asset of type T named `name`.
    template <class T>
    static void Register(const std::string& name, std::shared_ptr<T> asset) {
        Table()[std::type_index(typeid(T))][name] = std::move(asset);
    }

    // The asset of type T named `name`, or nullptr.
    template <class T>
    static std::shared_ptr<T> Find(std::string_view name) {
        const auto& table = Table();
        const auto byType = table.find(std::type_index(typeid(T)));
        if (byType == table.end()) {
            return nullptr;
        }
        const auto it = byType->second.find(name);
        return it == byType->second.end() ? nullptr : std::static_pointer_cast<T>(it->second);
    }

    // The registered name of `asset` among the assets of type T, or empty when it is not registered.
    template <class T>
    static std::string NameOf(const T* asset) {
        const auto& table = Table();
        const auto byType = table.find(std::type_index(typeid(T)));
        if (asset == nullptr || byType == table.end()) {
            return {};
        }
        for (const auto& [name, held] : byType->second) {
            if (held.get() == asset) {
                return name;
            }
        }
        return {};
    }

    template <class T>
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        const auto& table = Table();
        const auto byType = table.find(std::type_index(typeid(T)));
        if (byType != table.end()) {
            for (const auto& [name, held] : byType->second) {
                names.push_back(name);
            }
        }
        return names;
    }

    // Forgets every asset (tests).
    static void Clear() { Table().clear(); }

private:
    using ByName = std::map<std::string, std::shared_ptr<void>, std::less<>>;
    static std::map<std::type_index, ByName>& Table() {
        return EngineContext::Current().assets.GetOrCreate()._table;
    }

    std::map<std::type_index, ByName> _table;
};

}  // namespace Engine
