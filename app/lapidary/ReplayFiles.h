#pragma once

#include <optional>
#include <string>

#include "app/lapidary/InputRecord.h"
#include "engine/scene/SceneRegistry.h"

// Record files: read with their limits and checks, written atomically.
class ReplayFiles {
public:
    // The record in the file at `path`, refused (nullopt, `error` set) when it is no regular file, too
    // large, damaged, of another content version or for a scene not in `scenes`.
    static std::optional<InputRecord> Load(const std::string& path, const Engine::SceneRegistry& scenes,
                                           std::string& error);
    // The record in `text`, with the same checks.
    static std::optional<InputRecord> Parse(std::string_view text, const Engine::SceneRegistry& scenes,
                                            std::string& error);
    static bool Save(const std::string& path, const InputRecord& record, std::string& error);
};
