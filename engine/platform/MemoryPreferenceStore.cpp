/*
 * Holds preferences as typed values in one map and the contents of files awaiting completion in
 * another. Getters look a key up with Find and convert whatever type it holds to the one asked
 * for, falling back to the caller's default. Changes to preferences call CheckWritable before
 * touching a map, so a simulated failure leaves everything as it was. Stage fills both maps, and a
 * pending entry stays until MarkDone removes it.
 */
#include "engine/platform/MemoryPreferenceStore.h"

#include <cmath>

#include "engine/platform/PreferenceValue.h"
#include "engine/platform/SaveError.h"

namespace Engine {

namespace {
// Calls the visitor matching the stored alternative; std::visit with overloads, spelled out.
template <typename... F>
struct Overloads : F... {
    using F::operator()...;
};
// Lets Overloads{...} deduce its base types from the lambdas passed to it.
template <typename... F>
Overloads(F...) -> Overloads<F...>;
}  // namespace

// The pointer refers into the map and is valid until that key is erased; adding other keys does
// not move it.
const MemoryPreferenceStore::Value* MemoryPreferenceStore::Find(std::string_view key) const {
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

void MemoryPreferenceStore::CheckWritable() const {
    if (failWrites) {
        throw SaveError("Cannot write preferences: writes are set to fail", "write failed");
    }
}

// The new value replaces the old one's type as well: after SetInt and then SetString on one key,
// only the string is held.
void MemoryPreferenceStore::Set(std::string_view key, Value value) {
    CheckWritable();
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

// True even when the held value cannot be converted, so a getter may still return its default for
// a key that exists.
bool MemoryPreferenceStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

int MemoryPreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* value = Find(key);
    if (value == nullptr) {
        return defaultValue;
    }
    // An empty result means the held float or text has no int form, and is treated like a missing
    // key.
    const std::optional<int> converted =
        std::visit(Overloads{[](int held) { return std::optional<int>(held); },
                             [](float held) { return PreferenceValue::IntFrom(static_cast<double>(held)); },
                             [](const std::string& held) { return PreferenceValue::IntFrom(held); }},
                   *value);
    return converted.value_or(defaultValue);
}

void MemoryPreferenceStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}

float MemoryPreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* value = Find(key);
    if (value == nullptr) {
        return defaultValue;
    }
    // A large int may lose precision here: 16777217 reads back as 16777216.
    const std::optional<float> converted =
        std::visit(Overloads{[](int held) { return std::optional<float>(static_cast<float>(held)); },
                             [](float held) { return std::optional<float>(held); },
                             [](const std::string& held) { return PreferenceValue::FloatFrom(held); }},
                   *value);
    return converted.value_or(defaultValue);
}

void MemoryPreferenceStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = Find(key);
    if (value == nullptr) {
        return std::string(defaultValue);
    }
    // A NaN reads as no text, as from the stores on disk (which keep it as null).
    return std::visit(
        Overloads{[](int held) { return PreferenceValue::TextFrom(static_cast<std::int64_t>(held)); },
                  [&](float held) {
                      return std::isnan(held) ? std::string(defaultValue)
                                              : PreferenceValue::TextFrom(static_cast<double>(held));
                  },
                  [](const std::string& held) { return held; }},
        *value);
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

// Deleting a missing key does nothing, though it still throws while failWrites is set.
void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    CheckWritable();
    auto it = _values.find(key);
    if (it != _values.end()) {
        _values.erase(it);
    }
}

// Clears preferences but leaves the pending files, which are still waiting for MarkDone.
void MemoryPreferenceStore::DeleteAll() {
    CheckWritable();
    _values.clear();
}

std::optional<std::string> MemoryPreferenceStore::Pending(std::string_view name) const {
    auto it = _pending.find(name);
    return it == _pending.end() ? std::nullopt : std::optional<std::string>(it->second);
}

// The names come out in ascending order, as the map keeps them sorted.
std::vector<std::string> MemoryPreferenceStore::PendingNames() const {
    std::vector<std::string> names;
    for (const auto& [name, contents] : _pending) {
        names.push_back(name);
    }
    return names;
}

// Checks once before the first change, so a simulated failure cannot leave half the batch applied.
// If a key or row name occurs twice, the later one wins, and a row replaces older pending contents
// of the same name.
void MemoryPreferenceStore::Stage(std::span<const FloatChange> floats, std::span<const PendingRow> rows) {
    CheckWritable();
    for (const FloatChange& change : floats) {
        Set(change.key, change.value);
    }
    for (const PendingRow& row : rows) {
        _pending.insert_or_assign(std::string(row.name), std::string(row.contents));
    }
}

// Obeys failMarkDone alone, not failWrites, so a test can let Stage succeed and then fail this
// step. An unknown name is ignored, which makes repeating the call harmless.
void MemoryPreferenceStore::MarkDone(std::string_view name) {
    if (failMarkDone) {
        throw SaveError("Cannot mark " + std::string(name) + " done: writes are set to fail", "write failed");
    }
    auto it = _pending.find(name);
    if (it != _pending.end()) {
        _pending.erase(it);
    }
}

}  // namespace Engine
