#pragma once

#include <functional>
#include <map>
#include <variant>

#include "engine/platform/PreferenceStore.h"

namespace Engine {

// Preferences kept in memory only: for tests and as the default until a persistent store is set.
class MemoryPreferenceStore final : public PreferenceStore {
public:
    bool HasKey(std::string_view key) const override;

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    void SetInt(std::string_view key, int value) override;

    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    void SetFloat(std::string_view key, float value) override;

    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
    void SetString(std::string_view key, std::string_view value) override;

    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    std::optional<std::string> Pending(std::string_view name) const override;
    std::vector<std::string> PendingNames() const override;

    // While true, every Set, Delete and commit transaction throws, changing nothing: lets callers test
    // what happens when the store cannot be written.
    bool failWrites = false;
    // While true, marking a committed file done throws (its pending contents stay).
    bool failMarkDone = false;

protected:
    void Stage(std::span<const FloatChange> floats, std::span<const PendingRow> rows) override;
    void MarkDone(std::string_view name) override;

private:
    using Value = std::variant<int, float, std::string>;

    const Value* Find(std::string_view key) const;
    void Set(std::string_view key, Value value);
    void CheckWritable() const;

    std::map<std::string, Value, std::less<>> _values;
    std::map<std::string, std::string, std::less<>> _pending;
};

}  // namespace Engine
