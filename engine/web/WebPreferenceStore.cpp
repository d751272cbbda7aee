/*
 * Keeps all preferences, together with file contents waiting to be written, as one JSON item in
 * the browser's localStorage. The constructor loads and checks the item once, and reads are then
 * answered from memory. Every change works on a copy of the document, which Save writes out whole
 * and adopts only once the browser has accepted it, so after a failed write memory still holds the
 * old state. Stage records pending contents along with preference changes, and MarkDone drops them
 * one by one.
 */
#include "engine/web/WebPreferenceStore.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/platform/JsonNesting.h"
#include "engine/platform/PreferenceValue.h"
#include "engine/platform/SaveError.h"
#include "engine/web/LocalStorage.h"

namespace Engine {

namespace {

using Json = nlohmann::json;

// The type codes, as the native store's.
enum ValueType : int { IntType = 0, FloatType = 1, TextType = 2 };

std::string Where() {
    return std::string("preferences '") + WebPreferenceStore::itemKey + "' in browser storage";
}

[[noreturn]] void Damaged(const std::string& problem) {
    throw std::runtime_error("Cannot open " + Where() + ": it is damaged (" + problem + ")");
}

// JSON has no notation for NaN or infinity, so they are held as null and as text; GetFloat has a
// branch for each.
Json FloatJson(float value) {
    if (std::isnan(value)) {
        return nullptr;
    }
    if (std::isinf(value)) {
        return value > 0 ? "inf" : "-inf";
    }
    return static_cast<double>(value);
}

}  // namespace

// The whole stored item in memory. It is copied for each change, so the cost of a write grows with
// everything stored and not just with the changed value.
struct WebPreferenceStore::Document {
    Json prefs = Json::object();    // key -> [type, value]
    Json pending = Json::object();  // file name -> contents

    const Json* Find(std::string_view key) const {
        const auto it = prefs.find(std::string(key));
        return it == prefs.end() ? nullptr : &*it;
    }
};

WebPreferenceStore::WebPreferenceStore() : _document(std::make_unique<Document>()) {
    const std::optional<std::string> text = LocalStorage::Get(itemKey);
    // No item yet means an empty store, not an error; nothing is written until the first change.
    if (!text) {
        return;
    }
    Json item;
    try {
        // The nesting is checked on the raw text before the parser builds anything from it. A
        // failure of either ends in the same error.
        JsonNesting::Check(*text);
        item = Json::parse(*text);
    } catch (const std::exception& error) {
        Damaged(error.what());
    }
    if (!item.is_object()) {
        Damaged("not a JSON object");
    }
    if (const auto prefs = item.find("prefs"); prefs != item.end()) {
        if (!prefs->is_object()) {
            Damaged("\"prefs\" is not an object");
        }
        for (const auto& [key, entry] : prefs->items()) {
            // The getters index the second element without looking, so this check is what makes
            // that valid. The value's own type is left open, and the getters fall back to the
            // default where they cannot convert it.
            if (!entry.is_array() || entry.size() != 2 || !entry[0].is_number_integer()) {
                Damaged("the entry of \"" + key + "\" is not [type, value]");
            }
        }
        _document->prefs = std::move(*prefs);
    }
    if (const auto pending = item.find("pending"); pending != item.end()) {
        if (!pending->is_object()) {
            Damaged("\"pending\" is not an object");
        }
        for (const auto& [name, contents] : pending->items()) {
            if (!contents.is_string()) {
                Damaged("the pending contents of \"" + name + "\" are not a text");
            }
        }
        _document->pending = std::move(*pending);
    }
}

WebPreferenceStore::~WebPreferenceStore() = default;

// Takes the document by value, so the caller's copy can be moved in and becomes the current one on
// success. The action must read well before the place name, as in "delete 'x' in".
void WebPreferenceStore::Save(Document next, const std::string& action) {
    std::string text;
    try {
        // dump throws on strings that are not valid UTF-8, which may come from any key or value
        // set by a caller.
        text = Json{{"prefs", next.prefs}, {"pending", next.pending}}.dump();
    } catch (const Json::exception&) {
        throw SaveError("Cannot " + action + " " + Where() + ": the text is not UTF-8", "not text");
    }
    switch (LocalStorage::Set(itemKey, text)) {
        // The only place where the current document is replaced; the other outcomes throw before
        // touching it.
        case LocalStorage::SetResult::Done:
            *_document = std::move(next);
            return;
        case LocalStorage::SetResult::Full:
            throw SaveError("Cannot " + action + " " + Where() +
                                ": the browser's storage for this site is full (" +
                                LocalStorage::LastError() + ")",
                            "storage full");
        case LocalStorage::SetResult::NotText:
            throw SaveError("Cannot " + action + " " + Where() + ": the text is not UTF-8", "not text");
        case LocalStorage::SetResult::Unavailable:
            throw SaveError("Cannot " + action + " " + Where() + ": " + LocalStorage::LastError(),
                            "storage unavailable");
    }
}

bool WebPreferenceStore::HasKey(std::string_view key) const {
    return _document->Find(key) != nullptr;
}

int WebPreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const Json* entry = _document->Find(key);
    if (entry == nullptr) {
        return defaultValue;
    }
    const Json& value = (*entry)[1];
    std::optional<int> converted;
    // Must come before the integer test, which is true for unsigned numbers as well. Both occur:
    // the parser yields unsigned for a stored 5, while a 5 just passed to SetInt is held as
    // signed.
    if (value.is_number_unsigned()) {
        const auto held = value.get<std::uint64_t>();
        // A larger number would turn negative in the cast, so it is left unconverted and the
        // default is returned.
        if (held <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            converted = PreferenceValue::IntFrom(static_cast<std::int64_t>(held));
        }
    } else if (value.is_number_integer()) {
        converted = PreferenceValue::IntFrom(value.get<std::int64_t>());
    } else if (value.is_number_float()) {
        converted = PreferenceValue::IntFrom(value.get<double>());
    } else if (value.is_string()) {
        converted = PreferenceValue::IntFrom(value.get_ref<const std::string&>());
    }
    return converted.value_or(defaultValue);
}

void WebPreferenceStore::SetInt(std::string_view key, int value) {
    Document next = *_document;
    next.prefs[std::string(key)] = Json::array({IntType, static_cast<std::int64_t>(value)});
    Save(std::move(next), "write '" + std::string(key) + "' in");
}

float WebPreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const Json* entry = _document->Find(key);
    if (entry == nullptr) {
        return defaultValue;
    }
    const Json& value = (*entry)[1];
    std::optional<float> converted;
    if (value.is_number_unsigned()) {
        converted = static_cast<float>(value.get<std::uint64_t>());
    } else if (value.is_number_integer()) {
        converted = static_cast<float>(value.get<std::int64_t>());
    } else if (value.is_number_float()) {
        converted = PreferenceValue::FloatFrom(value.get<double>());
    } else if (value.is_string()) {
        converted = PreferenceValue::FloatFrom(value.get_ref<const std::string&>());
    } else if (value.is_null() && (*entry)[0] == FloatType) {
        // Null stands for NaN only in an entry of float type; under another type it yields the
        // default.
        converted = std::numeric_limits<float>::quiet_NaN();
    }
    return converted.value_or(defaultValue);
}

void WebPreferenceStore::SetFloat(std::string_view key, float value) {
    Document next = *_document;
    next.prefs[std::string(key)] = Json::array({FloatType, FloatJson(value)});
    Save(std::move(next), "write '" + std::string(key) + "' in");
}

std::string WebPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Json* entry = _document->Find(key);
    if (entry == nullptr) {
        return std::string(defaultValue);
    }
    const Json& value = (*entry)[1];
    // Text comes back unchanged whatever the type code says, so an infinite float reads as "inf"
    // or "-inf".
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_number_unsigned()) {
        return std::to_string(value.get<std::uint64_t>());
    }
    if (value.is_number_integer()) {
        return PreferenceValue::TextFrom(value.get<std::int64_t>());
    }
    if (value.is_number_float()) {
        return PreferenceValue::TextFrom(value.get<double>());
    }
    return std::string(defaultValue);
}

void WebPreferenceStore::SetString(std::string_view key, std::string_view value) {
    Document next = *_document;
    next.prefs[std::string(key)] = Json::array({TextType, std::string(value)});
    Save(std::move(next), "write '" + std::string(key) + "' in");
}

void WebPreferenceStore::DeleteKey(std::string_view key) {
    // Avoids rewriting the whole item, and a possible storage error, when there is nothing to
    // delete.
    if (!HasKey(key)) {
        return;
    }
    Document next = *_document;
    next.prefs.erase(std::string(key));
    Save(std::move(next), "delete '" + std::string(key) + "' in");
}

void WebPreferenceStore::DeleteAll() {
    // Starts from a copy so that the pending file contents survive; only the preferences are
    // emptied.
    Document next = *_document;
    next.prefs = Json::object();
    Save(std::move(next), "clear");
}

std::optional<std::string> WebPreferenceStore::Pending(std::string_view name) const {
    const auto it = _document->pending.find(std::string(name));
    if (it == _document->pending.end()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

std::vector<std::string> WebPreferenceStore::PendingNames() const {
    std::vector<std::string> names;
    // Names come in sorted order, as nlohmann::json keeps object keys, and not in the order they
    // were staged.
    for (const auto& [name, contents] : _document->pending.items()) {
        names.push_back(name);
    }
    return names;
}

// Preference changes and file contents go out in one Save, so either all of them are stored or
// none. A repeated key or name keeps its last value, and a name already pending has its contents
// replaced.
void WebPreferenceStore::Stage(std::span<const FloatChange> floats, std::span<const PendingRow> rows) {
    Document next = *_document;
    for (const FloatChange& change : floats) {
        next.prefs[change.key] = Json::array({FloatType, FloatJson(change.value)});
    }
    for (const PendingRow& row : rows) {
        next.pending[std::string(row.name)] = std::string(row.contents);
    }
    Save(std::move(next), "commit to");
}

void WebPreferenceStore::MarkDone(std::string_view name) {
    // Marking a name twice, or one never staged, does nothing and writes nothing.
    if (!_document->pending.contains(std::string(name))) {
        return;
    }
    Document next = *_document;
    next.pending.erase(std::string(name));
    Save(std::move(next), "mark " + std::string(name) + " done in");
}

}  // namespace Engine
