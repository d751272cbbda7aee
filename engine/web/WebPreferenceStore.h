#pragma once

#include <memory>

#include "engine/platform/PreferenceStore.h"

namespace Engine {

// Preferences kept in the browser's localStorage, in one item ("lapidary/preferences") holding a compact
// JSON object: {"prefs":{key:[type,value]},"pending":{name:contents}}, with type 0 for ints, 1 for floats
// and 2 for texts, as the native store's type column. A float that JSON cannot hold is kept as null
// (NaN) or the text "inf" / "-inf". Values are read by the type of the value itself, converted as the
// native store converts them.
//
// Every Set, Delete, commit transaction and MarkDone rewrites the item with one setItem, so each is
// whole or not at all; a failure throws a SaveError and leaves both the item and this object as they
// were. The item is read once, when the store is made: the page must hold no other store on it (the tab
// lock keeps other tabs of the game off).
class WebPreferenceStore final : public PreferenceStore {
public:
    static inline const char* const itemKey = "lapidary/preferences";

    // Reads the item (none: empty preferences). Throws std::runtime_error when the storage cannot be
    // read or the item is not laid out as this store writes it.
    WebPreferenceStore();
    WebPreferenceStore(const WebPreferenceStore&) = delete;
    WebPreferenceStore& operator=(const WebPreferenceStore&) = delete;
    ~WebPreferenceStore() override;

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

protected:
    void Stage(std::span<const FloatChange> floats, std::span<const PendingRow> rows) override;
    void MarkDone(std::string_view name) override;

private:
    struct Document;

    // Writes the changed copy of the document as the item, then makes it this store's; throws a
    // SaveError naming the action, changing nothing, when the item cannot be written.
    void Save(Document next, const std::string& action);

    std::unique_ptr<Document> _document;
};

}  // namespace Engine
